#pragma once

#include "lutgen/LutMath/Colorimetry.h"

namespace tw::lutgen {

// Sony writes S-Log2 and S-Log3 in narrow ("legal") range: 10-bit code 64 is
// decoded to 0 and 940 to 1. The LUT lattice is that decoded signal; these
// helpers move between it and a 10-bit code value.
double sonySignalFromCode10(double code10);
double sonyCode10FromSignal(double signal);

// S-Log2, after Sony Corporation, "S-Log2 Technical Summary" (2012): with
// t = reflectance / 0.9 (the paper's IRE-referred input),
//   y = 0.432699 log10(155 t / 219 + 0.037584) + 0.616596 + 0.03   for t >= 0
//   y = 155 t / 219 * 5 + 0.030001222851889303                      for t < 0
// where y is the IRE/100 video level, that is, the decoded narrow-range
// signal. Published check values: 18 % grey -> 10-bit 347 (32.3 % IRE),
// 90 % white -> 582 (59 %).
double sLog2Encode(double reflectance);
double sLog2Decode(double signal);

// S-Log3, after Sony Corporation, "Technical Summary for S-Gamut3.Cine/S-Log3
// and S-Gamut3/S-Log3":
//   CV/1023 = (420 + log10((x + 0.01) / (0.18 + 0.01)) 261.5) / 1023     x >= 0.01125
//   CV/1023 = (x (171.2102946929 - 95) / 0.01125 + 95) / 1023             otherwise
// for reflectance x. Published check values: 0 % -> 95, 18 % grey -> 420
// (41 % IRE), 90 % white -> 598 (61 %).
// These take and give the decoded narrow-range signal (see above).
double sLog3Encode(double reflectance);
double sLog3Decode(double signal);

// S-Gamut, after the S-Log2 technical summary, D65 white.
inline constexpr Primaries kSGamutPrimaries{{0.730, 0.280}, {0.140, 0.855}, {0.100, -0.050}, kD65};

// S-Gamut3.Cine, after the S-Gamut3.Cine/S-Log3 technical summary, D65 white.
inline constexpr Primaries kSGamut3CinePrimaries{
    {0.766, 0.275}, {0.225, 0.800}, {0.089, -0.087}, kD65};

}  // namespace tw::lutgen
