/*
 * Turns camera log signals into display colours by pairing each resource with a decode function
 * and a gamut. The table only holds data; the same decode, matrix and rendering path serves every
 * row, so a new camera needs a curve, its primaries and a row.
 */
#include "lutgen/LutMath/CameraConversion.h"

#include <array>

#include "lutgen/LutMath/AppleLog.h"
#include "lutgen/LutMath/DisplayRendering.h"
#include "lutgen/LutMath/DjiLog.h"
#include "lutgen/LutMath/InstaLog.h"
#include "lutgen/LutMath/SonyLog.h"

namespace tw::lutgen {

// Decoding comes first because the gamut matrix holds only for linear light. The matrix can give
// negative channels, which the rendering clips.
Vec3 CameraConversion::toDisplay(const Vec3& signal) const {
  // A per-call matrix derivation is cheap next to the pow() calls around it,
  // and keeps the table below a plain constant.
  const Mat3 toRec709 = rgbToRgb(gamut, kRec709Primaries);
  const Vec3 camera{decode(signal[0]), decode(signal[1]), decode(signal[2])};
  return DisplayRendering::render(transformed(toRec709, camera));
}

std::span<const CameraConversion> cameraConversions() {
  // The array size must follow the rows: too many rows fail to compile, while a missing row leaves
  // a zero-filled entry whose decode pointer is null.
  static constexpr std::array<CameraConversion, 10> table{{
      {"AppleLog", "Apple Log Profile white paper (2023): Apple Log, Rec.2020 primaries",
       appleLogDecode, kRec2020Primaries},
      {"AppleLog2", "Apple Log 2 white paper (2025): Apple Log curve, Apple Wide Gamut",
       appleLogDecode, kAppleWideGamutPrimaries},
      {"Luna_Ultra_I-Log", "Approximation: fitted log curve, Rec.709 primaries (no published I-Log)",
       lunaUltraILogDecode, kRec709Primaries},
      {"GO Ultra_I-Log", "Approximation: fitted log curve, Rec.709 primaries (no published I-Log)",
       goUltraILogDecode, kRec709Primaries},
      {"AcePro2_I-Log", "Approximation: fitted log curve, Rec.709 primaries (no published I-Log)",
       acePro2ILogDecode, kRec709Primaries},
      {"D-LogM", "Approximation: fitted log curve, Rec.709 primaries (no published D-Log M)",
       dLogMDecode, kRec709Primaries},
      {"DJI OSMO Pocket 4 D-Log to Rec.709",
       "DJI White Paper on D-Log and D-Gamut (2017): D-Log, D-Gamut", dLogDecode,
       kDGamutPrimaries},
      {"DJI OSMO Pocket 4P D-Log2 to Rec.709",
       "Approximation: fitted log curve, D-Gamut primaries (no published D-Log2)", dLog2Decode,
       kDGamutPrimaries},
      {"Sony S-Log2 to Rec709", "Sony S-Log2 Technical Summary (2012): S-Log2, S-Gamut",
       sLog2Decode, kSGamutPrimaries},
      {"Sony S-Log3 Cine to Rec709",
       "Sony Technical Summary for S-Gamut3.Cine/S-Log3: S-Log3, S-Gamut3.Cine", sLog3Decode,
       kSGamut3CinePrimaries},
  }};
  // The span stays valid for the whole run because the table has static storage.
  return table;
}

}  // namespace tw::lutgen
