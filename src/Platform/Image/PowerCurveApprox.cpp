#include "Platform/Image/PowerCurveApprox.h"

#include <cmath>
#include <numbers>

namespace tw::color {

PowerCurveApprox::PowerCurveApprox(double gamma, double preScaleIn, double preOffsetIn, double postScaleIn,
                                   double postOffsetIn, int minExponentIn)
    : preScale(static_cast<float>(preScaleIn)), preOffset(static_cast<float>(preOffsetIn)),
      postScale(static_cast<float>(postScaleIn)), postOffset(static_cast<float>(postOffsetIn)),
      minExponent(minExponentIn) {
    for (int j = 0; j < 16; ++j)
        octaves[static_cast<std::size_t>(j)] = static_cast<float>(std::exp2(gamma * (minExponent + j)));

    // Chebyshev coefficients of m^gamma, m = (t + 3) / 2, at the Chebyshev nodes.
    constexpr int degree = 9;
    constexpr int nodes = degree + 1;
    double chebyshev[nodes] = {};
    for (int j = 0; j < nodes; ++j) {
        double sum = 0.0;
        for (int k = 0; k < nodes; ++k) {
            const double angle = std::numbers::pi * (k + 0.5) / nodes;
            sum += std::pow((std::cos(angle) + 3.0) / 2.0, gamma) * std::cos(j * angle);
        }
        chebyshev[j] = sum * 2.0 / nodes;
    }
    chebyshev[0] /= 2.0;
    // To monomials in t through the recurrence T(j+1) = 2t T(j) - T(j-1).
    double monomial[nodes] = {};
    double previous[nodes] = {1.0}, current[nodes] = {0.0, 1.0};
    monomial[0] += chebyshev[0];
    for (int i = 0; i < nodes; ++i) monomial[i] += chebyshev[1] * current[i];
    for (int j = 2; j < nodes; ++j) {
        double next[nodes] = {};
        for (int i = 0; i < nodes; ++i) next[i] = (i > 0 ? 2.0 * current[i - 1] : 0.0) - previous[i];
        for (int i = 0; i < nodes; ++i) {
            monomial[i] += chebyshev[j] * next[i];
            previous[i] = current[i];
            current[i] = next[i];
        }
    }
    for (int i = 0; i < nodes; ++i) polynomial[static_cast<std::size_t>(degree - i)] = static_cast<float>(monomial[i]);
}

} // namespace tw::color
