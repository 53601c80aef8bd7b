/*
 * Runs a colour through the steps in order; an empty chain returns it unclamped.
 */
#include "lutgen/LutMath/Look.h"

#include <algorithm>

namespace tw::lutgen {

Vec3 Look::apply(const Vec3& in) const {
  Vec3 v = in;
  for (const LookStep& step : steps) {
    v = step(v);
    for (double& c : v) c = std::clamp(c, 0.0, 1.0);
  }
  return v;
}

}  // namespace tw::lutgen
