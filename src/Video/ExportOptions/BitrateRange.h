#pragma once

#include <algorithm>
#include <cstdint>

namespace tw {

// The video bitrates (bits per second) an export may use; both ends included.
struct BitrateRange {
    std::int64_t minimum = 0;
    std::int64_t maximum = 0;

    std::int64_t clamp(std::int64_t bitrate) const { return std::min(std::max(bitrate, minimum), maximum); }

    friend bool operator==(const BitrateRange&, const BitrateRange&) = default;
};

} // namespace tw
