#pragma once

#include <algorithm>

namespace tw {

// How much of the pointer's movement a precision drag passes on: `fineGain` at
// or below `fineSpeed`, `coarseGain` at or above `coarseSpeed` (points per
// second), and a smoothstep between, so slow movements give fine control.
struct PrecisionGain {
    double fineGain = 0;
    double coarseGain = 1;
    double fineSpeed = 150;
    double coarseSpeed = 1200;

    double operator()(double speed) const {
        const double u = std::clamp((speed - fineSpeed) / (coarseSpeed - fineSpeed), 0.0, 1.0);
        return fineGain + (coarseGain - fineGain) * u * u * (3 - 2 * u);
    }
};

// A speed estimate smoothed exponentially; `weight` is the newest sample's share.
inline double smoothedSpeed(double previous, double sample, double weight) {
    return previous + (sample - previous) * weight;
}

} // namespace tw
