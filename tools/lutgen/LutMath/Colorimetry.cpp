/*
 * Derives conversion matrices between RGB spaces from their chromaticities. Each space gets a
 * matrix to XYZ, and a conversion chains one such matrix with the inverse of another, using the
 * small 3x3 helpers here.
 */
#include "lutgen/LutMath/Colorimetry.h"

namespace tw::lutgen {

namespace {

// Scales the colour to Y = 1, so c.y must not be 0. D65 gives about (0.9505, 1, 1.0891).
Vec3 xyzOf(Chromaticity c) {
  return {c.x / c.y, 1.0, (1.0 - c.x - c.y) / c.y};
}

double determinant(const Mat3& m) {
  return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
         m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
         m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

}  // namespace

// Adjugate divided by the determinant. The matrix must be non-singular, which for primaries means
// they do not lie on one line.
Mat3 inverse(const Mat3& m) {
  const double d = determinant(m);
  Mat3 r{};
  r[0][0] = (m[1][1] * m[2][2] - m[1][2] * m[2][1]) / d;
  r[0][1] = (m[0][2] * m[2][1] - m[0][1] * m[2][2]) / d;
  r[0][2] = (m[0][1] * m[1][2] - m[0][2] * m[1][1]) / d;
  r[1][0] = (m[1][2] * m[2][0] - m[1][0] * m[2][2]) / d;
  r[1][1] = (m[0][0] * m[2][2] - m[0][2] * m[2][0]) / d;
  r[1][2] = (m[0][2] * m[1][0] - m[0][0] * m[1][2]) / d;
  r[2][0] = (m[1][0] * m[2][1] - m[1][1] * m[2][0]) / d;
  r[2][1] = (m[0][1] * m[2][0] - m[0][0] * m[2][1]) / d;
  r[2][2] = (m[0][0] * m[1][1] - m[0][1] * m[1][0]) / d;
  return r;
}

Mat3 multiply(const Mat3& a, const Mat3& b) {
  // Must start at zero, since the loop accumulates into it.
  Mat3 r{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      for (int k = 0; k < 3; ++k) r[i][j] += a[i][k] * b[k][j];
  return r;
}

Vec3 transformed(const Mat3& m, const Vec3& v) {
  return {m[0][0] * v[0] + m[0][1] * v[1] + m[0][2] * v[2],
          m[1][0] * v[0] + m[1][1] * v[1] + m[1][2] * v[2],
          m[2][0] * v[0] + m[2][1] * v[1] + m[2][2] * v[2]};
}

// RP 177: the columns of P are the primaries' XYZ at Y = 1; the scale S that
// makes RGB (1, 1, 1) land on the white point is S = P^-1 W, and M = P diag(S).
Mat3 rgbToXyz(const Primaries& space) {
  const Vec3 r = xyzOf(space.red);
  const Vec3 g = xyzOf(space.green);
  const Vec3 b = xyzOf(space.blue);
  const Mat3 p{{{r[0], g[0], b[0]}, {r[1], g[1], b[1]}, {r[2], g[2], b[2]}}};
  const Vec3 s = transformed(inverse(p), xyzOf(space.white));
  Mat3 m{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) m[i][j] = p[i][j] * s[j];
  return m;
}

// Reads right to left: `from` RGB to XYZ, then XYZ to `to` RGB. With a shared white point, (1, 1,
// 1) maps to itself up to rounding, so neutrals stay neutral.
Mat3 rgbToRgb(const Primaries& from, const Primaries& to) {
  return multiply(inverse(rgbToXyz(to)), rgbToXyz(from));
}

double rec709Luma(const Vec3& rgb) {
  return 0.2126 * rgb[0] + 0.7152 * rgb[1] + 0.0722 * rgb[2];
}

}  // namespace tw::lutgen
