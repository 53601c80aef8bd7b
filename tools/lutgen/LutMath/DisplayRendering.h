#pragma once

#include "lutgen/LutMath/Colorimetry.h"

namespace tw::lutgen {

// How every camera-log conversion turns scene light (Rec.709 primaries,
// 0.18 = an 18 % grey card) into a BT.709 display code value:
//
//   1. exposure: multiply by a gain chosen so that 18 % grey ends at display
//      code kGreyCode, a little above the 0.409 that the bare BT.709 OETF
//      gives it, because the shoulder below takes some brightness from the
//      highlights and the image would otherwise read dim;
//   2. shoulder: identity up to the knee k, then the rational roll-off
//      T(x) = k + (1 - k) (x - k) / ((x - k) + (1 - k)), which meets the
//      identity with equal slope at k (C1) and approaches 1 without ever
//      clipping, so many stops of log highlights stay graded, not cut;
//   3. the BT.709 OETF, then a clamp to 0...1.
//
// The three steps act on each channel alike, so equal channels stay equal
// (a neutral stays neutral) and each channel is non-decreasing in its input.
// Negative light, which the gamut matrices give to colours outside Rec.709,
// is clipped to 0 before step 1.
struct DisplayRendering {
  static constexpr double kGreyReflectance = 0.18;
  static constexpr double kGreyCode = 0.43;
  static constexpr double kShoulderKnee = 0.6;

  static double exposureGain();
  static double shoulder(double linear);
  static double render(double sceneLinear);
  static Vec3 render(const Vec3& sceneLinear);
};

}  // namespace tw::lutgen
