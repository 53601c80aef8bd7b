#pragma once

#include <algorithm>
#include <cmath>

namespace tw::lens {

// The one-coefficient radial lens model shared by the stabilisation analysis and
// the crop warp's lens kernels. A radius normalised by the half diagonal is
// scaled by 1 + k1·ρ² for k1 ≥ −0.36 and, for the strong barrels beyond, by
// atan(√(−3k1)·ρ) ÷ (√(−3k1)·ρ), which keeps the mapping monotonic where the
// polynomial would fold back. Templates so the kernels keep float arithmetic.
inline constexpr double kPolynomialLimit = -0.36;

// The factor that moves a point at squared normalised radius rho2 from where the
// camera saw it to where an ideal lens would put it.
template <class T>
T undistortScale(T k1, T rho2) {
    if (k1 >= T(kPolynomialLimit)) return 1 + k1 * rho2;
    const T s = std::sqrt(-3 * k1) * std::sqrt(rho2);
    return s < T(1e-9) ? T(1) : std::atan(s) / s;
}

// The inverse: the factor that takes an ideal point at radius r (in the same
// units as halfDiagonal) back to where the camera saw it. Newton steps on the
// polynomial; the tangent undoes the arctangent form.
template <class T>
T redistortScale(T k1, T r, T halfDiagonal) {
    if (!(r > 0)) return 1;
    if (k1 >= T(kPolynomialLimit)) {
        const T h = k1 / (halfDiagonal * halfDiagonal);
        T w = r;
        for (int step = 0; step < 6; ++step) {
            const T derivative = 1 + 3 * h * w * w;
            if (!(derivative > T(1e-6))) break;
            w -= (w + h * w * w * w - r) / derivative;
        }
        return w / r;
    }
    const T theta = std::min(std::sqrt(-3 * k1) * r / halfDiagonal, T(1.5));
    return std::tan(theta) / theta;
}

} // namespace tw::lens
