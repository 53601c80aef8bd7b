#pragma once

#include <array>
#include <optional>

namespace tw::color {

// A 3x3 matrix on linear RGB column vectors, row-major.
using Matrix3x3 = std::array<double, 9>;

// CIE 1960 (u, v) of a white given as a correlated colour temperature (kelvin)
// and a tint: the Planckian locus point, moved along the locus normal by
// tint / 3000 (the scale camera raw converters use), positive toward green.
// Kelvin is clamped to the approximation's range 1000 ... 25000.
std::array<double, 2> whiteUV(double kelvin, double tint);

// The linear sRGB matrix that maps the white (kelvin, tint) of `source` onto
// the white of `target`, by von Kries scaling in the Bradford cone space. None
// when a value is not finite or a temperature is not positive.
std::optional<Matrix3x3> adaptationMatrix(std::array<double, 2> source, std::array<double, 2> target);

} // namespace tw::color
