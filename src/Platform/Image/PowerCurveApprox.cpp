/*
 * Fits polynomials to m^gamma for a mantissa m in 1...2, working in double and narrowing to float
 * at the end. One helper produces the coefficients in t; the constructor stores them beside a
 * table of octave powers, while the two free functions re-express them in m or in m - 1.5. Results
 * are ordered highest degree first, as Horner evaluation takes them.
 */
#include "Platform/Image/PowerCurveApprox.h"

#include <cmath>
#include <numbers>

namespace tw::color {

namespace {

// Monomial coefficients in t, lowest degree first, of the Chebyshev interpolant
// of m^gamma, m = (t + 3) / 2, at the degree + 1 Chebyshev nodes.
std::vector<double> chebyshevMonomials(double gamma, int degree) {
    const int nodes = degree + 1;
    std::vector<double> chebyshev(static_cast<std::size_t>(nodes));
    for (int j = 0; j < nodes; ++j) {
        double sum = 0.0;
        for (int k = 0; k < nodes; ++k) {
            // The cosines lie strictly inside -1...1, so the base passed to pow stays between 1
            // and 2 and any finite gamma is defined.
            const double angle = std::numbers::pi * (k + 0.5) / nodes;
            sum += std::pow((std::cos(angle) + 3.0) / 2.0, gamma) * std::cos(j * angle);
        }
        chebyshev[static_cast<std::size_t>(j)] = sum * 2.0 / nodes;
    }
    // The constant term carries weight 1 / nodes, half that of the others.
    chebyshev[0] /= 2.0;
    // To monomials in t through the recurrence T(j+1) = 2t T(j) - T(j-1).
    std::vector<double> monomial(static_cast<std::size_t>(nodes)), previous(monomial.size()), current(monomial.size());
    previous[0] = 1.0;
    // Degree 0 has a single coefficient, so T(1) and chebyshev[1] don't exist and must not be
    // touched.
    if (nodes > 1) current[1] = 1.0;
    monomial[0] += chebyshev[0];
    for (std::size_t i = 0; i < monomial.size() && nodes > 1; ++i) monomial[i] += chebyshev[1] * current[i];
    for (std::size_t j = 2; j < monomial.size(); ++j) {
        std::vector<double> next(monomial.size());
        // Multiplying by t shifts coefficients up one place: from T(1) = {0, 1} and T(0) = {1, 0}
        // comes T(2) = {-1, 0, 2}.
        for (std::size_t i = 0; i < next.size(); ++i) next[i] = (i > 0 ? 2.0 * current[i - 1] : 0.0) - previous[i];
        for (std::size_t i = 0; i < next.size(); ++i) {
            monomial[i] += chebyshev[j] * next[i];
            previous[i] = current[i];
            current[i] = next[i];
        }
    }
    return monomial;
}

} // namespace

PowerCurveApprox::PowerCurveApprox(double gamma, double preScaleIn, double preOffsetIn, double postScaleIn,
                                   double postOffsetIn, int minExponentIn)
    : preScale(static_cast<float>(preScaleIn)), preOffset(static_cast<float>(preOffsetIn)),
      postScale(static_cast<float>(postScaleIn)), postOffset(static_cast<float>(postOffsetIn)),
      minExponent(minExponentIn) {
    // Since (m 2^e)^gamma = m^gamma 2^(gamma e), entry j holds the factor for exponent minExponent
    // + j; gamma 0.5 and minExponent -8 give 0.0625 at entry 0.
    for (int j = 0; j < 16; ++j)
        octaves[static_cast<std::size_t>(j)] = static_cast<float>(std::exp2(gamma * (minExponent + j)));
    const std::vector<double> monomial = chebyshevMonomials(gamma, 9);
    // The index 9 - i relies on the degree 9 requested above.
    for (std::size_t i = 0; i < monomial.size(); ++i) polynomial[9 - i] = static_cast<float>(monomial[i]);
}

std::vector<float> mantissaPowerPolynomial(double gamma, int degree) {
    const std::vector<double> inT = chebyshevMonomials(gamma, degree);
    // Substitute t = 2m - 3: (2m - 3)^i by the binomial theorem.
    std::vector<double> inM(inT.size());
    for (std::size_t i = 0; i < inT.size(); ++i) {
        double binomial = 1.0; // C(i, k)
        for (std::size_t k = 0; k <= i; ++k) {
            // For i = 2 the terms are 9, -12 and 4, as (2m - 3)^2 = 4m^2 - 12m + 9.
            inM[k] += inT[i] * binomial * std::exp2(static_cast<double>(k)) * std::pow(-3.0, static_cast<double>(i - k));
            binomial = binomial * static_cast<double>(i - k) / static_cast<double>(k + 1);
        }
    }
    std::vector<float> highestFirst(inM.size());
    for (std::size_t i = 0; i < inM.size(); ++i) highestFirst[inM.size() - 1 - i] = static_cast<float>(inM[i]);
    return highestFirst;
}

// As t = 2 (m - 1.5), the coefficient of t^i only needs scaling by 2^i to become that of (m -
// 1.5)^i, with no binomial expansion and its cancelling terms.
std::vector<float> centredMantissaPowerPolynomial(double gamma, int degree) {
    const std::vector<double> inT = chebyshevMonomials(gamma, degree);
    std::vector<float> highestFirst(inT.size());
    for (std::size_t i = 0; i < inT.size(); ++i)
        highestFirst[inT.size() - 1 - i] = static_cast<float>(std::ldexp(inT[i], static_cast<int>(i)));
    return highestFirst;
}

} // namespace tw::color
