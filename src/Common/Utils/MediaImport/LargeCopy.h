#pragma once

#include "Common/Utils/MediaImport/FilesImportEnvironment.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace tw {

// A picked file so large, and on another volume than the working copies or on
// one whose file system makes no clones, that importing it really copies its
// bytes; the flow warns the user first.
struct LargeCopy {
    // Sizes up to and including this are not large.
    static constexpr std::int64_t kThresholdBytes = 5'000'000'000;

    std::filesystem::path url;
    std::int64_t size = 0;

    // The large ones among `urls`, in their order. A file whose volume cannot
    // be told counts as another volume. A file on the working copies' volume
    // counts only when a trial clone there fails. Never fails.
    static std::vector<LargeCopy> find(std::span<const std::filesystem::path> urls,
                                       const FilesImportEnvironment& environment = FilesImportEnvironment::live());

    friend bool operator==(const LargeCopy&, const LargeCopy&) = default;
};

} // namespace tw
