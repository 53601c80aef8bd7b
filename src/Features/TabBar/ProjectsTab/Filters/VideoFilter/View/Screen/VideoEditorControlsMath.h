#pragma once

#include "Video/Trim/TrimRange.h"

#include <optional>
#include <string>

namespace tw {

// What the time label and the player slider show: with a kept range both
// count from its start and never pass its length.
struct VideoTimeDisplay {
    double shown = 0;
    double total = 0;
    std::string text;

    static VideoTimeDisplay make(double position, double duration, const std::optional<TrimRange>& trim);
};

// The slider's value is relative to the start of the kept range.
double seekTarget(double sliderValue, const std::optional<TrimRange>& trim);

// The release of a vertical drag between the normal and the fullscreen
// layout: a fast downward flick enters fullscreen, a fast upward one leaves,
// a slow release goes to the nearer side of the midpoint.
struct FullscreenDrag {
    static constexpr double flickSpeed = 500;

    // The progress for a drag of `travel` points over a distance `span` from `base` (0 or 1).
    static double progress(double base, double travel, double span);
    static bool targetsFullscreen(double base, double travel, double span, double velocityY);
};

} // namespace tw
