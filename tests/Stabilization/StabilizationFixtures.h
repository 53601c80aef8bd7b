#pragma once

#include "Stabilization/StabilizationPlan.h"
#include "Stabilization/State/StabilizationAnalysis.h"

#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

namespace tw::test {

inline constexpr double kWideAspect = 16.0 / 9.0;

// An analysis of `n` frames at 30 fps whose camera path (frame heights) is
// x(j), y(j); the analysis stores it as per-frame deltas.
inline SharedStabilizationAnalysis analysisOfPath(std::size_t n, const std::function<double(std::size_t)>& x,
                                                  const std::function<double(std::size_t)>& y,
                                                  std::vector<std::int64_t> cuts = {}) {
    StabilizationAnalysis::Fields f;
    f.id = UUID::random();
    f.aspect = kWideAspect;
    for (std::size_t j = 0; j < n; ++j) {
        f.times.push_back(static_cast<double>(j) / 30.0);
        f.dx.push_back(j == 0 ? 0.0f : static_cast<float>(x(j) - x(j - 1)));
        f.dy.push_back(j == 0 ? 0.0f : static_cast<float>(y(j) - y(j - 1)));
        f.dAngle.push_back(0.0f);
    }
    f.cuts = std::move(cuts);
    return StabilizationAnalysis::make(std::move(f));
}

// Shake of two fast, incommensurate sines whose peaks reach `amplitude`.
inline double jitter(std::size_t j, double amplitude) {
    const double t = static_cast<double>(j);
    return amplitude * (0.6 * std::sin(2 * std::numbers::pi * 0.37 * t) + 0.4 * std::sin(2 * std::numbers::pi * 0.23 * t + 1));
}

// The camera path the path as it is stored: the running sum of the float deltas.
inline std::vector<double> storedPath(const std::vector<float>& deltas) {
    std::vector<double> path(deltas.size(), 0.0);
    for (std::size_t j = 1; j < deltas.size(); ++j) path[j] = path[j - 1] + deltas[j];
    return path;
}

// The translation a plan's matrix applies at the frame centre, in frame
// heights: the centre samples the source at (0.5 - x / aspect, 0.5 - y).
inline std::array<double, 2> centreShift(const Matrix3x3& m, double aspect) {
    const double u = 0.5 * m(0, 0) + 0.5 * m(1, 0) + m(2, 0);
    const double v = 0.5 * m(0, 1) + 0.5 * m(1, 1) + m(2, 1);
    return {(0.5 - u) * aspect, 0.5 - v};
}

} // namespace tw::test
