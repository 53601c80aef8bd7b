#pragma once

namespace tw::crop_zoom {

inline constexpr double kSmoothFrameGap = 0.025; // seconds: above 40 frames per second
inline constexpr double kMaximumWait = 0.3;      // seconds
inline constexpr int kZoomMilliseconds = 380;
inline constexpr int kBoxLinesFadeMilliseconds = 160;

// Whether the zoom begins on this frame: two frames came close together (the
// display runs smoothly), or the wait has gone on long enough. `lastFrame` is
// 0 before the first frame.
inline bool shouldBegin(double lastFrame, double timestamp, double now, double waitStart) {
    return (lastFrame > 0 && timestamp - lastFrame < kSmoothFrameGap) || now - waitStart > kMaximumWait;
}

} // namespace tw::crop_zoom
