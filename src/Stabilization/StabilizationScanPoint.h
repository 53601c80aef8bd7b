#pragma once

#include <cstdint>

namespace tw {

// One tracked point of an analysed frame, as the analysis publishes it to the
// scan overlay and the motion solver.
struct StabilizationScanPoint {
    std::int64_t id = 0;         // stable while the point is tracked, never reused
    float x = 0, y = 0;          // luma pixels of the frame, origin top left
    float vx = 0, vy = 0;        // displacement since the previous analysed frame
    float depth = 0.5f;          // 0 ... 1: relative parallax, 0.5 moving like the median
    std::int64_t age = 0;        // frames tracked; 0 when just detected
    float strength = 0;          // 0 ... 1: corner response against the frame's strongest
    float anchorScore = 0;       // 0 ... 10: disagreement with the frame's rigid motion
    float trackError = 0;        // forward-backward error, pixels

    friend bool operator==(const StabilizationScanPoint&, const StabilizationScanPoint&) = default;
};

} // namespace tw
