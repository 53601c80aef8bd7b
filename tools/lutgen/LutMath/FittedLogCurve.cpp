#include "lutgen/LutMath/FittedLogCurve.h"

#include <cmath>

namespace tw::lutgen {

namespace {

constexpr double kGrey = 0.18;
constexpr double kWhite = 0.90;

// (y(0.9) - y(0.18)) / (y(0.18) - y(0)) for offset b; rises from 0 (b -> 0)
// to 4 (b -> infinity), so bisection on b finds the one fitting offset.
double spreadRatio(double b) {
  return std::log((kWhite + b) / (kGrey + b)) / std::log((kGrey + b) / b);
}

}  // namespace

FittedLogCurve FittedLogCurve::fit(Anchors anchors) {
  const double target = (anchors.white - anchors.grey) / (anchors.grey - anchors.black);
  double lo = 1e-9;
  double hi = 1e3;
  for (int i = 0; i < 200; ++i) {
    const double mid = std::sqrt(lo * hi);  // bisect in log space: b spans decades
    (spreadRatio(mid) < target ? lo : hi) = mid;
  }
  const double b = std::sqrt(lo * hi);
  const double a = (anchors.grey - anchors.black) / std::log10((kGrey + b) / b);
  const double c = anchors.black - a * std::log10(b);
  return FittedLogCurve(a, b, c);
}

double FittedLogCurve::encode(double reflectance) const {
  return c_ + a_ * std::log10(reflectance + b_);
}

double FittedLogCurve::decode(double signal) const {
  return std::pow(10.0, (signal - c_) / a_) - b_;
}

}  // namespace tw::lutgen
