/*
 * Converts between scene reflectance and log signal with a parabolic toe below a logarithmic
 * segment.
 */
#include "lutgen/LutMath/AppleLog.h"

#include <cmath>

namespace tw::lutgen {

namespace {
constexpr double kR0 = -0.05641088;
constexpr double kRt = 0.01;
constexpr double kSigma = 47.28711236;
constexpr double kBeta = 0.00964052;
constexpr double kGamma = 0.08550479;
constexpr double kDelta = 0.69336945;
// Encoded value of kRt, about 0.2086, where decoding changes branch.
const double kPt = kSigma * (kRt - kR0) * (kRt - kR0);
}  // namespace

double appleLogEncode(double reflectance) {
  if (reflectance >= kRt) return kGamma * std::log2(reflectance + kBeta) + kDelta;
  if (reflectance >= kR0) return kSigma * (reflectance - kR0) * (reflectance - kR0);
  return 0.0;
}

double appleLogDecode(double signal) {
  if (signal >= kPt) return std::exp2((signal - kDelta) / kGamma) - kBeta;
  if (signal >= 0.0) return std::sqrt(signal / kSigma) + kR0;
  // Encoding flattens everything below kR0 to 0, so negative signals decode to that floor.
  return kR0;
}

}  // namespace tw::lutgen
