/*
 * Maps linear light to BT.709 code values and back, each with a linear toe and a power segment.
 */
#include "lutgen/LutMath/Bt709.h"

#include <algorithm>
#include <cmath>

namespace tw::lutgen {

namespace {
constexpr double kAlpha = 1.099;
constexpr double kBt709Beta = 0.018;
constexpr double kToeSlope = 4.5;
constexpr double kExponent = 0.45;
}  // namespace

double bt709Oetf(double linear) {
  const double l = std::clamp(linear, 0.0, 1.0);
  return l < kBt709Beta ? kToeSlope * l : kAlpha * std::pow(l, kExponent) - (kAlpha - 1.0);
}

double bt709InverseOetf(double code) {
  const double v = std::clamp(code, 0.0, 1.0);
  // The break in code values is 4.5 * 0.018 = 0.081, so 0.045 decodes linearly to 0.01.
  return v < kToeSlope * kBt709Beta ? v / kToeSlope
                               : std::pow((v + (kAlpha - 1.0)) / kAlpha, 1.0 / kExponent);
}

}  // namespace tw::lutgen
