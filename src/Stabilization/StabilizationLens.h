#pragma once

#include <cmath>

namespace tw {

// The one-coefficient radial lens model of the analysis: a radius (normalised
// by the half diagonal) is scaled by 1 + k1·r² for k1 ≥ −0.36 and, for the
// strong barrels beyond, by atan(√(−3k1)·r) ÷ (√(−3k1)·r), which keeps the
// mapping monotonic where the polynomial would fold back.
struct StabilizationLens {
    static constexpr double kPolynomialLimit = -0.36;

    // The factor that moves a point at squared normalised radius r2 to where an
    // ideal lens would put it.
    static double undistortFactor(double k1, double r2) {
        if (k1 == 0) return 1;
        if (k1 >= kPolynomialLimit) return 1 + k1 * r2;
        const double x = std::sqrt(-3 * k1) * std::sqrt(r2);
        return x < 1e-9 ? 1 : std::atan(x) / x;
    }

    // How much the undistortion magnifies small distances there.
    static double magnification(double k1, double r2) {
        return k1 >= kPolynomialLimit ? 1 + 3 * k1 * r2 : 1 / (1 - 3 * k1 * r2);
    }
};

} // namespace tw
