#pragma once

#include "lutgen/LutMath/Colorimetry.h"

namespace tw::lutgen {

// D-Log, after DJI, "White Paper on D-Log and D-Gamut of DJI Cinema Color
// System" (2017):
//   y = 6.025 x + 0.0929                              x <= 0.0078
//   y = 0.256663 log10(0.9892 x + 0.0108) + 0.584555  otherwise
// and its inverse as the paper prints it (break at y = 0.14):
//   x = (y - 0.0929) / 6.025                          y <= 0.14
//   x = (10^(3.89616 y - 2.27752) - 0.0108) / 0.9892  otherwise
// x is scene reflectance, y the normalised signal. 18 % grey -> 0.3988.
double dLogEncode(double reflectance);
double dLogDecode(double signal);

// D-Gamut, same white paper: R (0.71, 0.31), G (0.21, 0.88), B (0.09, -0.08),
// D65. The paper also prints D-Gamut -> XYZ to four decimals; the generator
// derives the matrix from the primaries, which agrees with it within 2e-4.
inline constexpr Primaries kDGamutPrimaries{{0.71, 0.31}, {0.21, 0.88}, {0.09, -0.08}, kD65};

// D-Log M (DJI's consumer drones and the Osmo Pocket line) has no published
// curve or gamut. It is approximated by a FittedLogCurve through black 0.08,
// grey 0.42 and 90 % white 0.66: a less flat log than D-Log, which is how DJI
// describes it, reaching signal 1.0 about 5.4 stops above grey. Its footage is
// taken to carry Rec.709 primaries: the profile is meant to be graded on the
// phone, and assuming a narrower gamut than the truth only under-saturates,
// where assuming a wider one would push colours out of gamut.
double dLogMDecode(double signal);

// D-Log2 (Osmo Pocket 4P) has no published curve either. It is approximated
// by a FittedLogCurve through black 0.09, grey 0.40 and 90 % white 0.60,
// about 6.8 stops above grey at signal 1.0 (the wider latitude DJI claims for
// it), with D-Gamut primaries as DJI's cinema profiles use.
double dLog2Decode(double signal);

}  // namespace tw::lutgen
