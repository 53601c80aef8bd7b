/*
 * Holds the D-Log formula in both directions and decodes D-LogM and D-Log2 through curves fitted
 * to three signal levels.
 */
#include "lutgen/LutMath/DjiLog.h"

#include <cmath>

#include "lutgen/LutMath/FittedLogCurve.h"

namespace tw::lutgen {

namespace {
constexpr double kLinearCut = 0.0078;
constexpr double kSignalCut = 0.14;
constexpr double kToeSlope = 6.025;
constexpr double kToeOffset = 0.0929;
constexpr double kLogScale = 0.256663;
constexpr double kLogOffset = 0.584555;
constexpr double kInnerScale = 0.9892;
constexpr double kInnerOffset = 0.0108;
// The decode pair is the encode pair inverted and rounded: 1 / 0.256663 is about 3.89616, and
// 0.584555 times that is about 2.27752.
constexpr double kDecodeScale = 3.89616;
constexpr double kDecodeOffset = 2.27752;
}  // namespace

double dLogEncode(double reflectance) {
  if (reflectance <= kLinearCut) return kToeSlope * reflectance + kToeOffset;
  return kLogScale * std::log10(kInnerScale * reflectance + kInnerOffset) + kLogOffset;
}

double dLogDecode(double signal) {
  if (signal <= kSignalCut) return (signal - kToeOffset) / kToeSlope;
  return (std::pow(10.0, kDecodeScale * signal - kDecodeOffset) - kInnerOffset) / kInnerScale;
}

double dLogMDecode(double signal) {
  // The static runs the 200-step fit once, on the first call, instead of for every channel
  // decoded.
  static const FittedLogCurve curve = FittedLogCurve::fit({0.08, 0.42, 0.66});
  return curve.decode(signal);
}

double dLog2Decode(double signal) {
  static const FittedLogCurve curve = FittedLogCurve::fit({0.09, 0.40, 0.60});
  return curve.decode(signal);
}

}  // namespace tw::lutgen
