#pragma once

#include <array>

namespace tw::lutgen {

using Vec3 = std::array<double, 3>;
using Mat3 = std::array<Vec3, 3>;  // row-major, acting on column vectors

struct Chromaticity {
  double x;
  double y;
};

// An additive RGB space: its three primaries and its white point, CIE 1931 xy.
struct Primaries {
  Chromaticity red;
  Chromaticity green;
  Chromaticity blue;
  Chromaticity white;
};

// CIE standard illuminant D65 as ITU-R BT.709-6 and BT.2020-2 give it.
inline constexpr Chromaticity kD65{0.3127, 0.3290};

// ITU-R BT.709-6, Part 1, item 1.3.
inline constexpr Primaries kRec709Primaries{{0.640, 0.330}, {0.300, 0.600}, {0.150, 0.060}, kD65};

// ITU-R BT.2020-2, Table 3.
inline constexpr Primaries kRec2020Primaries{{0.708, 0.292}, {0.170, 0.797}, {0.131, 0.046}, kD65};

// The normalised primary matrix of SMPTE RP 177-1993: linear RGB to CIE XYZ
// with the white point at Y = 1.
Mat3 rgbToXyz(const Primaries& space);

// Linear RGB of `from` to linear RGB of `to`. Every camera gamut used here
// shares D65 with Rec.709, so no chromatic adaptation is needed or done.
Mat3 rgbToRgb(const Primaries& from, const Primaries& to);

Mat3 inverse(const Mat3& m);
Mat3 multiply(const Mat3& a, const Mat3& b);
Vec3 transformed(const Mat3& m, const Vec3& v);

// Luma weights of BT.709-6 item 3.2, used by the looks' saturation steps.
double rec709Luma(const Vec3& rgb);

}  // namespace tw::lutgen
