#pragma once

#include <cstdint>
#include <optional>

namespace tw {

// Progress of a running download of a video's original.
struct OriginalVideoDownloadState {
    double progress = 0; // 0...1
    std::optional<std::int64_t> fileSize;

    friend bool operator==(const OriginalVideoDownloadState&, const OriginalVideoDownloadState&) = default;
};

} // namespace tw
