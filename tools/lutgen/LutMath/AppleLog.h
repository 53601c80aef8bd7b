#pragma once

#include "lutgen/LutMath/Colorimetry.h"

namespace tw::lutgen {

// Apple Log, after Apple Inc., "Apple Log Profile" white paper (2023):
//   P = gamma log2(R + beta) + delta           for R >= R_t
//   P = sigma (R - R_0)^2                      for R_0 <= R < R_t
//   P = 0                                      for R < R_0
// with R_0 = -0.05641088, R_t = 0.01, sigma = 47.28711236,
// beta = 0.00964052, gamma = 0.08550479, delta = 0.69336945.
// R is scene reflectance (0.18 = grey card), P the normalised signal 0...1
// that a decoder delivers. Apple Log footage carries the Rec.2020 primaries
// with D65 white (same paper).
double appleLogEncode(double reflectance);
double appleLogDecode(double signal);

// Apple Log 2 (iPhone 17 Pro) keeps the Apple Log curve above and widens the
// gamut to Apple Wide Gamut, whose primaries Apple's "Apple Log 2" white paper
// (2025) gives as R (0.725, 0.301), G (0.221, 0.814), B (0.068, -0.076), D65.
inline constexpr Primaries kAppleWideGamutPrimaries{
    {0.725, 0.301}, {0.221, 0.814}, {0.068, -0.076}, kD65};

}  // namespace tw::lutgen
