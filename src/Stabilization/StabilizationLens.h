#pragma once

#include "Rendering/Crop/RadialLens.h"

#include <cmath>

namespace tw {

// The one-coefficient radial lens model of the analysis: a radius (normalised
// by the half diagonal) is scaled by 1 + k1·r² for k1 ≥ −0.36 and, for the
// strong barrels beyond, by atan(√(−3k1)·r) ÷ (√(−3k1)·r), which keeps the
// mapping monotonic where the polynomial would fold back.
struct StabilizationLens {
    static constexpr double kPolynomialLimit = lens::kPolynomialLimit;

    // The factor that moves a point at squared normalised radius r2 to where an
    // ideal lens would put it.
    static double undistortFactor(double k1, double r2) { return k1 == 0 ? 1 : lens::undistortScale(k1, r2); }

    // How much the undistortion magnifies small distances there.
    static double magnification(double k1, double r2) {
        return k1 >= kPolynomialLimit ? 1 + 3 * k1 * r2 : 1 / (1 - 3 * k1 * r2);
    }
};

} // namespace tw
