#pragma once

#include <algorithm>
#include <optional>

namespace tw {

// The segment of an evenly divided control under a pointer at x: truncated
// toward zero, then kept within the segments, so a pointer beyond either end
// names the first or the last. None for a control without segments or width.
inline std::optional<int> segmentIndexAt(double x, double width, int count) {
    if (count <= 0 || !(width > 0)) return std::nullopt;
    const int index = static_cast<int>(x / (width / count));
    return std::max(0, std::min(index, count - 1));
}

} // namespace tw
