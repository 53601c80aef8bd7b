/*
 * Converts pixels between coded PQ or HLG signals and linear light, and derives the matrices
 * between RGB gamuts from their chromaticities. The scalar curves are written for inputs of zero
 * or above and reach callers through one wrapper that mirrors them for negatives. HLG adds a
 * per-pixel gain on top of its curve, so decoding and encoding both need the luminance weights of
 * the signal's own primaries. Curve and matrix arithmetic runs in double and is rounded to float
 * on the way out.
 */
#include "Platform/Image/WideColorMath.h"

#include <algorithm>
#include <cmath>

namespace tw::color {

namespace {

// ST 2084 constants.
constexpr double kPQm1 = 2610.0 / 16384.0;
constexpr double kPQm2 = 2523.0 / 4096.0 * 128.0;
constexpr double kPQc1 = 3424.0 / 4096.0;
constexpr double kPQc2 = 2413.0 / 4096.0 * 32.0;
constexpr double kPQc3 = 2392.0 / 4096.0 * 32.0;
constexpr double kPQPeakNits = 10000.0;

// BT.2100 HLG constants.
constexpr double kHLGa = 0.17883277;
// This value makes the two OETF branches meet: at e = 1/12 the logarithm's argument is 1 - b = 4a,
// and a · ln(4a) + c gives 0.5, the same as sqrt(3/12).
constexpr double kHLGb = 1.0 - 4.0 * kHLGa;
constexpr double kHLGc = 0.55991073;

// Testing the sign bit, not x < 0, sends -0 down the mirrored branch too. The curves then never
// see a negative number, for which their fractional powers would give NaN.
float odd(float x, double (*positive)(double)) {
    return std::signbit(x) ? static_cast<float>(-positive(-double(x))) : static_cast<float>(positive(double(x)));
}

double pqDecodePositive(double e) {
    const double p = std::pow(e, 1.0 / kPQm2);
    // Near black p falls below c1, and the max keeps the base of the power from going negative. At
    // e = 1, p is 1 and numerator and denominator are equal, so y is 1.
    const double y = std::pow(std::max(p - kPQc1, 0.0) / (kPQc2 - kPQc3 * p), 1.0 / kPQm1);
    return y * kPQPeakNits / kReferenceWhiteNits;
}

double pqEncodePositive(double l) {
    const double y = std::pow(l * kReferenceWhiteNits / kPQPeakNits, kPQm1);
    // Zero light encodes to c1^m2, about 7e-7, not to exactly 0.
    return std::pow((kPQc1 + kPQc2 * y) / (1.0 + kPQc3 * y), kPQm2);
}

double hlgOETFPositive(double e) {
    return e <= 1.0 / 12.0 ? std::sqrt(3.0 * e) : kHLGa * std::log(12.0 * e - kHLGb) + kHLGc;
}

double hlgInverseOETFPositive(double v) {
    return v <= 0.5 ? v * v / 3.0 : (std::exp((v - kHLGc) / kHLGa) + kHLGb) / 12.0;
}

float dot(const Float3& a, const Float3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// Display light per unit of scene light for a scene luminance: the OOTF's
// 1000 · Ys^(gamma - 1), in reference-white units.
double hlgGain(double sceneLuminance) {
    // The negated test also catches NaN. A zero gain turns the pixel black in hlgDecode.
    if (!(sceneLuminance > 0)) return 0.0;
    return kHLGNominalPeakNits / kReferenceWhiteNits * std::pow(sceneLuminance, kHLGSystemGamma - 1.0);
}

} // namespace

Float3 Matrix3::apply(const Float3& v) const {
    Float3 out{};
    for (std::size_t r = 0; r < 3; ++r)
        out[r] = static_cast<float>(m[3 * r] * v[0] + m[3 * r + 1] * v[1] + m[3 * r + 2] * v[2]);
    return out;
}

// The right-hand matrix acts first: (A * B).apply(v) is A applied to B.apply(v), up to rounding.
Matrix3 Matrix3::operator*(const Matrix3& o) const {
    Matrix3 p;
    for (std::size_t r = 0; r < 3; ++r)
        for (std::size_t c = 0; c < 3; ++c)
            p.m[3 * r + c] = m[3 * r] * o.m[c] + m[3 * r + 1] * o.m[3 + c] + m[3 * r + 2] * o.m[6 + c];
    return p;
}

// Cofactors divided by the determinant, which must not be zero; primaries that do not lie on one
// line ensure that.
Matrix3 Matrix3::inverse() const {
    const auto& a = m;
    const double c00 = a[4] * a[8] - a[5] * a[7];
    const double c01 = a[5] * a[6] - a[3] * a[8];
    const double c02 = a[3] * a[7] - a[4] * a[6];
    const double det = a[0] * c00 + a[1] * c01 + a[2] * c02;
    const double k = 1.0 / det;
    Matrix3 inv;
    inv.m = {c00 * k, (a[2] * a[7] - a[1] * a[8]) * k, (a[1] * a[5] - a[2] * a[4]) * k,
             c01 * k, (a[0] * a[8] - a[2] * a[6]) * k, (a[2] * a[3] - a[0] * a[5]) * k,
             c02 * k, (a[1] * a[6] - a[0] * a[7]) * k, (a[0] * a[4] - a[1] * a[3]) * k};
    return inv;
}

Matrix3 rgbToXYZ(const Chromaticities& p) {
    // Scales each chromaticity to Y = 1, so its y must not be zero.
    const auto xyz = [](Float2 xy) {
        return std::array<double, 3>{xy[0] / double(xy[1]), 1.0, (1.0 - xy[0] - xy[1]) / double(xy[1])};
    };
    const auto r = xyz(p.red), g = xyz(p.green), b = xyz(p.blue), w = xyz(p.white);
    Matrix3 primaries;
    primaries.m = {r[0], g[0], b[0], r[1], g[1], b[1], r[2], g[2], b[2]};
    // Scale each primary so that R = G = B = 1 is the white point.
    const Matrix3 inv = primaries.inverse();
    std::array<double, 3> s{};
    for (std::size_t i = 0; i < 3; ++i) s[i] = inv.m[3 * i] * w[0] + inv.m[3 * i + 1] * w[1] + inv.m[3 * i + 2] * w[2];
    Matrix3 out;
    for (std::size_t row = 0; row < 3; ++row)
        for (std::size_t col = 0; col < 3; ++col) out.m[3 * row + col] = primaries.m[3 * row + col] * s[col];
    return out;
}

// Read right to left: BT.2020 to XYZ, then XYZ to Rec.709. Both sets share one white point, so
// white stays (1, 1, 1) without any adaptation.
const Matrix3& bt2020ToRec709() {
    static const Matrix3 matrix = rgbToXYZ(kRec709Primaries).inverse() * rgbToXYZ(kBT2020Primaries);
    return matrix;
}

const Matrix3& rec709ToBT2020() {
    static const Matrix3 matrix = rgbToXYZ(kBT2020Primaries).inverse() * rgbToXYZ(kRec709Primaries);
    return matrix;
}

Float3 luminanceWeights(const Chromaticities& primaries) {
    const Matrix3 m = rgbToXYZ(primaries);
    return {static_cast<float>(m.m[3]), static_cast<float>(m.m[4]), static_cast<float>(m.m[5])};
}

float pqDecode(float encoded) { return odd(encoded, pqDecodePositive); }
float pqEncode(float linear) { return odd(linear, pqEncodePositive); }
float hlgOETF(float sceneLinear) { return odd(sceneLinear, hlgOETFPositive); }
float hlgInverseOETF(float encoded) { return odd(encoded, hlgInverseOETFPositive); }

Float3 hlgDecode(const Float3& encoded, const Float3& weights) {
    const Float3 scene{hlgInverseOETF(encoded[0]), hlgInverseOETF(encoded[1]), hlgInverseOETF(encoded[2])};
    // One gain for all three channels keeps their ratios. A grey of 0.75 has scene light 0.265 and
    // gain 3.78, which gives 1.0.
    const auto gain = static_cast<float>(hlgGain(dot(weights, scene)));
    return {scene[0] * gain, scene[1] * gain, scene[2] * gain};
}

Float3 hlgEncode(const Float3& linear, const Float3& weights) {
    // Display luminance Yd = 1000 · Ys^1.2 (in nits), so Ys = (Yd / 1000)^(1 / 1.2).
    const double displayNits = double(dot(weights, linear)) * kReferenceWhiteNits;
    // Without this return, black would divide by a zero gain below.
    if (!(displayNits > 0)) return {hlgOETF(0), hlgOETF(0), hlgOETF(0)};
    const double sceneLuminance = std::pow(displayNits / kHLGNominalPeakNits, 1.0 / kHLGSystemGamma);
    const double gain = hlgGain(sceneLuminance);
    return {hlgOETF(static_cast<float>(linear[0] / gain)), hlgOETF(static_cast<float>(linear[1] / gain)),
            hlgOETF(static_cast<float>(linear[2] / gain))};
}

} // namespace tw::color
