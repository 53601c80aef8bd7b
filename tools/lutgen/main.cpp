// tintwell-lutgen: writes the look-up tables the program ships, so that none
// has to be downloaded. Run at build time as
//     tintwell-lutgen <resource folder>
// it writes the ten camera-log -> Rec.709 conversions at the top of the folder
// and the bundled looks into its eight look subfolders.
//
// Where the maths comes from (each file in LutMath/ names its constants):
// - Apple Log: Apple Inc., "Apple Log Profile" white paper (2023), piecewise
//   log/quadratic curve, Rec.2020 primaries (ITU-R BT.2020-2).
// - Apple Log 2: Apple Inc., "Apple Log 2" white paper (2025), the Apple Log
//   curve with the Apple Wide Gamut primaries.
// - Sony S-Log2 with S-Gamut: Sony Corporation, "S-Log2 Technical Summary".
// - Sony S-Log3 with S-Gamut3.Cine: Sony Corporation, "Technical Summary for
//   S-Gamut3.Cine/S-Log3 and S-Gamut3/S-Log3".
// - DJI D-Log with D-Gamut (Osmo Pocket 4): DJI, "White Paper on D-Log and
//   D-Gamut of DJI Cinema Color System" (2017).
// - DJI D-Log M, DJI D-Log2 (Osmo Pocket 4P) and Insta360 I-Log (Luna Ultra,
//   GO Ultra, Ace Pro 2): the makers publish no formula. Each is an offset
//   logarithm fitted through black, 18 % grey and 90 % white signal levels,
//   with an assumed gamut; LutMath/DjiLog.h and LutMath/InstaLog.h give the
//   levels and the reasons. Replace them when a maker publishes its curve.
// - Gamut matrices: derived from each gamut's published primaries and D65
//   white with the normalised primary matrix of SMPTE RP 177-1993.
// - Display rendering: an exposure gain placing 18 % grey at BT.709 code 0.43,
//   a C1 rational highlight shoulder and the ITU-R BT.709-6 OETF, the same for
//   every channel so neutrals stay neutral (LutMath/DisplayRendering.h).
// - Looks: ASC CDL v1.2, lift/gamma/gain, a logistic contrast curve, split
//   toning, linear-light white balance, channel mixing, matte, bleach-bypass
//   overlay and monochrome mixes, on BT.709 code values
//   (LutMath/LookTransforms.h, LutMath/LookLibrary.cpp).
//
// The conversion lattice is the decoded video signal: narrow-range footage
// has already been expanded so that 10-bit code 64 is 0 and 940 is 1. Sony
// defines its curves on 10-bit code values and is converted accordingly;
// Apple and DJI define theirs on the normalised signal itself.
#include <cstdio>
#include <filesystem>
#include <string_view>

#include "lutgen/LutMath/ResourceWriter.h"

int main(int argc, char** argv) {
  constexpr const char* kUsage = "usage: tintwell-lutgen <resource folder>\n";
  if (argc != 2) {
    std::fprintf(stderr, "%s", kUsage);
    return 2;
  }
  // Asked for help, it answers rather than writing into a folder named "--help".
  if (const std::string_view argument = argv[1]; argument == "--help" || argument == "-h") {
    std::printf("%s", kUsage);
    return 0;
  }
  auto written = tw::lutgen::writeLutResources(std::filesystem::path(argv[1]));
  if (!written) {
    std::fprintf(stderr, "tintwell-lutgen: %s\n", tw::lutgen::describe(written.error()).c_str());
    return 1;
  }
  std::printf("tintwell-lutgen: wrote %zu LUT files to %s\n", written->size(), argv[1]);
  return 0;
}
