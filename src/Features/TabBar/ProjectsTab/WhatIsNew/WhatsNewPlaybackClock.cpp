#include "Features/TabBar/ProjectsTab/WhatIsNew/WhatsNewPlaybackClock.h"

#include <algorithm>
#include <cmath>

namespace tw {

std::optional<double> playbackProgress(double seconds, double length) {
    if (!std::isfinite(length) || length <= 0) return std::nullopt;
    if (std::isnan(seconds)) return 0.0;
    return std::clamp(seconds / length, 0.0, 1.0);
}

} // namespace tw
