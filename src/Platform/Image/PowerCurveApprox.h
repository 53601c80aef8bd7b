#pragma once

#include <array>
#include <vector>

namespace tw::color {

// A gather-free form of the power branch of a transfer curve, for SIMD:
//   f(x) = postScale * (preScale * x + preOffset)^gamma + postOffset.
// With y = 2^k * m (m in [1, 2)), y^gamma = (2^gamma)^k * m^gamma: the first
// factor comes from a 16-entry table of octaves (a register permute), the second
// from a polynomial in t = 2m - 3 (Chebyshev interpolation, degree 9, relative
// error near 1e-7). Octaves outside the table go to the exact function.
struct PowerCurveApprox {
    float preScale = 1.0f;
    float preOffset = 0.0f;
    float postScale = 1.0f;
    float postOffset = 0.0f;
    int minExponent = 0; // octave table covers y in [2^minExponent, 2^(minExponent + 16))
    std::array<float, 16> octaves{};
    std::array<float, 10> polynomial{}; // highest degree first, for Horner

    PowerCurveApprox(double gamma, double preScale, double preOffset, double postScale, double postOffset,
                     int minExponent);
};

// Coefficients, highest degree first, of a polynomial in m itself (no change of
// variable, one operation fewer per value) that follows m^gamma on [1, 2]: the
// same Chebyshev interpolation at a low degree. Monomials in m lose precision as
// the degree grows: evaluated in floats, degree 5 stays within 2e-6 relative
// and degree 6 within 1e-6 (PowerCurveApprox, degree 9 in t: 3e-7).
std::vector<float> mantissaPowerPolynomial(double gamma, int degree);

// Coefficients, highest degree first, of the same interpolant in u = m - 1.5:
// PowerCurveApprox's polynomial in t = 2u with each coefficient scaled by its
// power of two, so in floats every step rounds as in t (bit for bit, for one
// operation fewer per value: u is a single exact subtraction). Degree 6 stays
// within 7e-7 relative.
std::vector<float> centredMantissaPowerPolynomial(double gamma, int degree);

} // namespace tw::color
