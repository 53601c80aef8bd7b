/*
 * Decodes three I-Log variants through fitted curves that share one set of levels.
 */
#include "lutgen/LutMath/InstaLog.h"

#include "lutgen/LutMath/FittedLogCurve.h"

namespace tw::lutgen {

namespace {
constexpr FittedLogCurve::Anchors kILogLevels{0.07, 0.38, 0.60};
}  // namespace

double lunaUltraILogDecode(double signal) {
  // Each function keeps its own curve, fitted on first use, so changing one function's anchors
  // leaves the others alone.
  static const FittedLogCurve curve = FittedLogCurve::fit(kILogLevels);
  return curve.decode(signal);
}

double goUltraILogDecode(double signal) {
  static const FittedLogCurve curve = FittedLogCurve::fit(kILogLevels);
  return curve.decode(signal);
}

double acePro2ILogDecode(double signal) {
  static const FittedLogCurve curve = FittedLogCurve::fit(kILogLevels);
  return curve.decode(signal);
}

}  // namespace tw::lutgen
