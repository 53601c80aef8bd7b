#pragma once

namespace tw {

// The camera motion from one analysed frame to the next, as the content moves
// in the picture (y down): a shift in frame heights, a roll in radians, and,
// when `hasShape`, the log scale and the symmetric non-rigid part. All zero
// with `hasShape` false is "no motion".
struct FrameMotion {
    double dx = 0, dy = 0;
    double dAngle = 0;
    double dZoom = 0;
    double dStretch = 0, dShear = 0;
    bool hasShape = false;

    friend bool operator==(const FrameMotion&, const FrameMotion&) = default;
};

} // namespace tw
