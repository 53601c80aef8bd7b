#pragma once

#include <span>
#include <string_view>

#include "lutgen/LutMath/Colorimetry.h"

namespace tw::lutgen {

// One camera-log -> Rec.709 conversion LUT. Each lattice point is a decoded
// log signal (R, G, B in 0...1); its entry is the BT.709 display code value
// the program shows for it:
//   signal --decode--> scene reflectance in the camera gamut
//          --gamut matrix--> Rec.709 primaries
//          --DisplayRendering--> BT.709 code value.
// The program applies the cube in BT.709-encoded space, so these code values
// are what reaches the screen.
struct CameraConversion {
  std::string_view resourceName;  // the bundle resource, without ".cube"
  std::string_view source;        // one line naming the curve's origin
  double (*decode)(double signal);
  Primaries gamut;

  Vec3 toDisplay(const Vec3& signal) const;
};

// The ten conversions the program ships, in the program's catalogue order.
std::span<const CameraConversion> cameraConversions();

}  // namespace tw::lutgen
