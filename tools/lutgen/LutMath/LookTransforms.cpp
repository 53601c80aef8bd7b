/*
 * Evaluates one look step per call on a colour triple, using only the parameters stored in its
 * struct. Clamping happens just where a formula needs a bounded value, so several steps can return
 * values outside 0...1. The saturation step and the end of the CDL share one luma blend, while
 * split toning and white balance use luma to hold brightness.
 */
#include "lutgen/LutMath/LookTransforms.h"

#include <algorithm>
#include <cmath>

#include "lutgen/LutMath/Bt709.h"

namespace tw::lutgen {

namespace {

double clamp01(double v) { return std::clamp(v, 0.0, 1.0); }

Vec3 aroundLuma(const Vec3& in, double amount) {
  const double luma = rec709Luma(in);
  return {luma + amount * (in[0] - luma), luma + amount * (in[1] - luma),
          luma + amount * (in[2] - luma)};
}

Vec3 withoutLuma(const Vec3& tint) {
  const double luma = rec709Luma(tint);
  return {tint[0] - luma, tint[1] - luma, tint[2] - luma};
}

double sCurve(double x, double k, double p) {
  const double v = clamp01(x);
  const double m = std::pow(p, k - 1.0) * std::pow(1.0 - p, 1.0 - k);
  const double a = std::pow(v, k);
  const double b = m * std::pow(1.0 - v, k);
  // A very large k can underflow both powers to zero; returning v then avoids 0 / 0.
  return a + b > 0.0 ? a / (a + b) : v;
}

double overlay(double base, double blend) {
  // Both branches give `blend` at base 0.5, so there is no jump there.
  return base < 0.5 ? 2.0 * base * blend : 1.0 - 2.0 * (1.0 - base) * (1.0 - blend);
}

}  // namespace

Vec3 Cdl::operator()(const Vec3& in) const {
  Vec3 out{};
  // Clamped before the power because a negative base with a fractional exponent gives NaN.
  for (int c = 0; c < 3; ++c) out[c] = std::pow(clamp01(in[c] * slope[c] + offset[c]), power[c]);
  return aroundLuma(out, saturation);
}

Vec3 LiftGammaGain::operator()(const Vec3& in) const {
  Vec3 out{};
  for (int c = 0; c < 3; ++c)
    out[c] = std::pow(clamp01(gain[c] * (in[c] + lift[c] * (1.0 - in[c]))), 1.0 / gamma[c]);
  return out;
}

Vec3 Contrast::operator()(const Vec3& in) const {
  return {sCurve(in[0], k, pivot), sCurve(in[1], k, pivot), sCurve(in[2], k, pivot)};
}

Vec3 Saturation::operator()(const Vec3& in) const { return aroundLuma(in, amount); }

Vec3 SplitTone::operator()(const Vec3& in) const {
  const double luma = clamp01(rec709Luma(in));
  // Squared weights leave the mids lightly toned: at luma 0.5 each tint is added at 0.25.
  const double shadowWeight = (1.0 - luma) * (1.0 - luma);
  const double highlightWeight = luma * luma;
  const Vec3 s = withoutLuma(shadows);
  const Vec3 h = withoutLuma(highlights);
  Vec3 out{};
  for (int c = 0; c < 3; ++c) out[c] = in[c] + shadowWeight * s[c] + highlightWeight * h[c];
  return out;
}

Vec3 WhiteBalance::operator()(const Vec3& in) const {
  const double norm = rec709Luma(gains);
  Vec3 out{};
  // Only the ratios between gains count: doubling all three doubles norm too and cancels out.
  // Their luma must not be zero.
  for (int c = 0; c < 3; ++c) out[c] = bt709Oetf(bt709InverseOetf(in[c]) * gains[c] / norm);
  return out;
}

Vec3 ChannelMix::operator()(const Vec3& in) const { return transformed(matrix, in); }

Vec3 Matte::operator()(const Vec3& in) const {
  return {black + (white - black) * in[0], black + (white - black) * in[1],
          black + (white - black) * in[2]};
}

Vec3 BleachBypass::operator()(const Vec3& in) const {
  const double luma = clamp01(rec709Luma(in));
  Vec3 out{};
  // Luma is the base and the channel the blend: luma 0.25 with channel 0.6 overlays to 0.3, and
  // amount 0.5 gives 0.45.
  for (int c = 0; c < 3; ++c) out[c] = in[c] + amount * (overlay(luma, in[c]) - in[c]);
  return out;
}

Vec3 Monochrome::operator()(const Vec3& in) const {
  const double v = weights[0] * in[0] + weights[1] * in[1] + weights[2] * in[2];
  return {v, v, v};
}

}  // namespace tw::lutgen
