#include "Platform/Image/ChromaticAdaptation.h"

#include <algorithm>
#include <cmath>

namespace tw::color {

namespace {

using Vector3 = std::array<double, 3>;

constexpr double kMinKelvin = 1000.0;
constexpr double kMaxKelvin = 25000.0;
constexpr double kTintScale = 3000.0;

// Linear sRGB (D65) to CIE XYZ, IEC 61966-2-1.
constexpr Matrix3x3 kRgbToXyz{0.4124564, 0.3575761, 0.1804375, 0.2126729, 0.7151522,
                              0.0721750, 0.0193339, 0.1191920, 0.9503041};
// The Bradford cone-response matrix (Lam 1985).
constexpr Matrix3x3 kBradford{0.8951, 0.2664, -0.1614, -0.7502, 1.7135, 0.0367, 0.0389, -0.0685, 1.0296};

Matrix3x3 multiply(const Matrix3x3& a, const Matrix3x3& b) {
    Matrix3x3 m{};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            for (int k = 0; k < 3; ++k) m[3 * r + c] += a[3 * r + k] * b[3 * k + c];
    return m;
}

Vector3 transformed(const Matrix3x3& m, const Vector3& v) {
    return {m[0] * v[0] + m[1] * v[1] + m[2] * v[2], m[3] * v[0] + m[4] * v[1] + m[5] * v[2],
            m[6] * v[0] + m[7] * v[1] + m[8] * v[2]};
}

// The inverse by cofactors; both matrices inverted here are far from singular.
Matrix3x3 inverse(const Matrix3x3& m) {
    const double c00 = m[4] * m[8] - m[5] * m[7], c01 = m[5] * m[6] - m[3] * m[8], c02 = m[3] * m[7] - m[4] * m[6];
    const double det = m[0] * c00 + m[1] * c01 + m[2] * c02;
    const double s = 1.0 / det;
    return {c00 * s,
            (m[2] * m[7] - m[1] * m[8]) * s,
            (m[1] * m[5] - m[2] * m[4]) * s,
            c01 * s,
            (m[0] * m[8] - m[2] * m[6]) * s,
            (m[2] * m[3] - m[0] * m[5]) * s,
            c02 * s,
            (m[1] * m[6] - m[0] * m[7]) * s,
            (m[0] * m[4] - m[1] * m[3]) * s};
}

// Krystek's rational approximation of the Planckian locus in CIE 1960 uv
// (Krystek 1985), accurate to about 1e-4 over 1000 ... 15000 K and smooth beyond.
std::array<double, 2> planckianUV(double t) {
    const double u = (0.860117757 + 1.54118254e-4 * t + 1.28641212e-7 * t * t) /
                     (1.0 + 8.42420235e-4 * t + 7.08145163e-7 * t * t);
    const double v = (0.317398726 + 4.22806245e-5 * t + 4.20481691e-8 * t * t) /
                     (1.0 - 2.89741816e-5 * t + 1.61456053e-7 * t * t);
    return {u, v};
}

bool usable(const std::array<double, 2>& neutral) {
    return std::isfinite(neutral[0]) && std::isfinite(neutral[1]) && neutral[0] > 0.0;
}

// XYZ (Y = 1) of a white given in uv.
Vector3 xyzOfUV(const std::array<double, 2>& uv) {
    const double d = 2.0 * uv[0] - 8.0 * uv[1] + 4.0;
    const double x = 3.0 * uv[0] / d, y = 2.0 * uv[1] / d;
    return {x / y, 1.0, (1.0 - x - y) / y};
}

} // namespace

std::array<double, 2> whiteUV(double kelvin, double tint) {
    const double t = std::clamp(kelvin, kMinKelvin, kMaxKelvin);
    const auto onLocus = planckianUV(t);
    // The normal from a central difference of the locus; along the locus u falls
    // and v falls as t rises, so (-dv, du) points below it (magenta) and its
    // negation above it (green).
    const double step = 1.0;
    const auto ahead = planckianUV(t + step), behind = planckianUV(t - step);
    const double du = ahead[0] - behind[0], dv = ahead[1] - behind[1];
    const double length = std::hypot(du, dv);
    const double greenU = dv / length, greenV = -du / length;
    const double offset = tint / kTintScale;
    return {onLocus[0] + offset * greenU, onLocus[1] + offset * greenV};
}

std::optional<Matrix3x3> adaptationMatrix(std::array<double, 2> source, std::array<double, 2> target) {
    if (!usable(source) || !usable(target)) return std::nullopt;
    const Vector3 from = transformed(kBradford, xyzOfUV(whiteUV(source[0], source[1])));
    const Vector3 to = transformed(kBradford, xyzOfUV(whiteUV(target[0], target[1])));
    Matrix3x3 scale{};
    for (int i = 0; i < 3; ++i) scale[4 * i] = to[static_cast<std::size_t>(i)] / from[static_cast<std::size_t>(i)];
    const Matrix3x3 inCones = multiply(kBradford, kRgbToXyz);
    const Matrix3x3 m = multiply(inverse(inCones), multiply(scale, inCones));
    if (!std::all_of(m.begin(), m.end(), [](double v) { return std::isfinite(v); })) return std::nullopt;
    return m;
}

} // namespace tw::color
