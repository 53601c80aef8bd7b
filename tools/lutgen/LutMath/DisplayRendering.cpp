#include "lutgen/LutMath/DisplayRendering.h"

#include <algorithm>

#include "lutgen/LutMath/Bt709.h"

namespace tw::lutgen {

double DisplayRendering::exposureGain() {
  // The grey card lands below the knee, so the shoulder leaves it alone and
  // the gain alone decides its display level.
  static const double gain = bt709InverseOetf(kGreyCode) / kGreyReflectance;
  return gain;
}

double DisplayRendering::shoulder(double linear) {
  constexpr double k = kShoulderKnee;
  if (linear <= k) return linear;
  const double over = linear - k;
  return k + (1.0 - k) * over / (over + (1.0 - k));
}

double DisplayRendering::render(double sceneLinear) {
  const double exposed = std::max(sceneLinear, 0.0) * exposureGain();
  return std::clamp(bt709Oetf(shoulder(exposed)), 0.0, 1.0);
}

Vec3 DisplayRendering::render(const Vec3& sceneLinear) {
  return {render(sceneLinear[0]), render(sceneLinear[1]), render(sceneLinear[2])};
}

}  // namespace tw::lutgen
