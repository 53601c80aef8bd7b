#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace tw {

// Points of a keyframe matched, by track id, with a frame ten to fifty frames
// later: the long-range measurement the drift fit holds the path to.
struct StabilizationAnchor {
    std::int64_t key = 0;   // the keyframe's index
    std::int64_t frame = 0; // the later frame's index
    std::vector<std::array<double, 4>> pairs; // keyframe x, y, current x, y; render pixels
    std::vector<double> weights;              // one per pair
};

} // namespace tw
