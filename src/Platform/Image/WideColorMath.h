#pragma once

#include "Platform/Image/ImageTypes.h"

#include <array>

namespace tw::color {

// Wide-gamut and high-dynamic-range video colour.
//
// Linear values are display light relative to the HDR reference white of
// ITU-R BT.2408, 203 cd/m², which is 1.0 in the working space: SDR white and
// HDR reference white land on the same value, and highlights go above 1.0.

inline constexpr float kReferenceWhiteNits = 203.0f;

// CIE 1931 xy chromaticities of a set of primaries and its white point.
struct Chromaticities {
    Float2 red;
    Float2 green;
    Float2 blue;
    Float2 white;
};

inline constexpr Chromaticities kRec709Primaries{{0.640f, 0.330f}, {0.300f, 0.600f}, {0.150f, 0.060f}, {0.3127f, 0.3290f}};
inline constexpr Chromaticities kBT2020Primaries{{0.708f, 0.292f}, {0.170f, 0.797f}, {0.131f, 0.046f}, {0.3127f, 0.3290f}};

// Row-major 3 x 3 matrix acting on column vectors (R, G, B).
struct Matrix3 {
    std::array<double, 9> m{1, 0, 0, 0, 1, 0, 0, 0, 1};

    Float3 apply(const Float3& v) const;
    Matrix3 operator*(const Matrix3& other) const;
    Matrix3 inverse() const;
};

// Linear RGB in these primaries to CIE XYZ (Y = 1 for the white point).
Matrix3 rgbToXYZ(const Chromaticities& primaries);
// Derived from the primaries above, once.
const Matrix3& bt2020ToRec709();
const Matrix3& rec709ToBT2020();
// The Y row of rgbToXYZ: the luminance weights of linear RGB.
Float3 luminanceWeights(const Chromaticities& primaries);

// SMPTE ST 2084 (PQ). The curve is absolute: 1.0 coded is 10,000 cd/m²,
// here 10000 / 203 ≈ 49.3 in the working space. Odd extension below zero.
float pqDecode(float encoded);
float pqEncode(float linear);

// ITU-R BT.2100 HLG. HLG codes scene light; how bright it shows depends on the
// display. The choice here is the BT.2100 reference display: nominal peak
// 1000 cd/m², black 0, so the system gamma is 1.2 and the OOTF is
//   display = 1000 cd/m² · Ys^0.2 · E    (Ys: scene luminance of E, per pixel)
// divided by 203. With it HLG reference white (75 % signal) decodes to 1.0
// (as BT.2408 intends), and peak white to 1000 / 203 ≈ 4.93. Encoding inverts
// it exactly, so a decoded frame re-encodes to its own codes.
inline constexpr float kHLGNominalPeakNits = 1000.0f;
inline constexpr float kHLGSystemGamma = 1.2f;

// The OETF and its inverse between scene light E (0...1) and the signal.
float hlgOETF(float sceneLinear);
float hlgInverseOETF(float encoded);
// Signal to display-referred linear (and back) for one pixel; `weights` are
// the luminance weights of the signal's primaries.
Float3 hlgDecode(const Float3& encoded, const Float3& weights);
Float3 hlgEncode(const Float3& linear, const Float3& weights);

} // namespace tw::color
