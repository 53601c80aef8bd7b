/*
 * Converts between scene reflectance and the decoded narrow-range signal for two log curves. Each
 * curve is a logarithm joined to a straight line near black, and each decoder inverts its encoder
 * branch by branch. S-Log2 works on the signal directly, whereas S-Log3 is computed in 10-bit
 * codes and passes through the two code helpers. Nothing is clamped, so values below black survive
 * a round trip.
 */
#include "lutgen/LutMath/SonyLog.h"

#include <cmath>

namespace tw::lutgen {

namespace {

constexpr double kBlack10 = 64.0;
constexpr double kRange10 = 876.0;  // 940 - 64

constexpr double kSLogWhiteReflectance = 0.9;
constexpr double kSLog2Scale = 155.0 / 219.0;
constexpr double kSLogA = 0.432699;
constexpr double kSLogB = 0.037584;
constexpr double kSLogC = 0.616596 + 0.03;
constexpr double kSLogLinearSlope = 5.0;
constexpr double kSLogLinearOffset = 0.030001222851889303;

constexpr double kSLog3Grey10 = 420.0;
constexpr double kSLog3Slope10 = 261.5;
constexpr double kSLog3Offset = 0.01;
constexpr double kSLog3Cut = 0.01125;
constexpr double kSLog3CutCode10 = 171.2102946929;
constexpr double kSLog3Black10 = 95.0;

}  // namespace

double sonySignalFromCode10(double code10) { return (code10 - kBlack10) / kRange10; }
double sonyCode10FromSignal(double signal) { return kBlack10 + kRange10 * signal; }

double sLog2Encode(double reflectance) {
  // For 18 % grey, t is about 0.1416 and the signal about 0.323.
  const double t = kSLog2Scale * reflectance / kSLogWhiteReflectance;
  if (t >= 0.0) return kSLogA * std::log10(t + kSLogB) + kSLogC;
  return t * kSLogLinearSlope + kSLogLinearOffset;
}

double sLog2Decode(double signal) {
  // Encoding 0 gives the signal, about 0.03, where the encoder changes branch, so both directions
  // switch at the same point.
  const double t = signal >= sLog2Encode(0.0)
                       ? std::pow(10.0, (signal - kSLogC) / kSLogA) - kSLogB
                       : (signal - kSLogLinearOffset) / kSLogLinearSlope;
  return t / kSLog2Scale * kSLogWhiteReflectance;
}

double sLog3Encode(double reflectance) {
  const double code10 =
      reflectance >= kSLog3Cut
          ? kSLog3Grey10 +
                std::log10((reflectance + kSLog3Offset) / (0.18 + kSLog3Offset)) * kSLog3Slope10
          : reflectance * (kSLog3CutCode10 - kSLog3Black10) / kSLog3Cut + kSLog3Black10;
  return sonySignalFromCode10(code10);
}

double sLog3Decode(double signal) {
  const double code10 = sonyCode10FromSignal(signal);
  // This is the code the encoder reaches at reflectance 0.01125, so the two must change together.
  if (code10 >= kSLog3CutCode10)
    return std::pow(10.0, (code10 - kSLog3Grey10) / kSLog3Slope10) * (0.18 + kSLog3Offset) -
           kSLog3Offset;
  return (code10 - kSLog3Black10) * kSLog3Cut / (kSLog3CutCode10 - kSLog3Black10);
}

}  // namespace tw::lutgen
