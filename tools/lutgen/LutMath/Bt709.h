#pragma once

namespace tw::lutgen {

// ITU-R BT.709-6, Part 1, item 1.2 (opto-electronic conversion):
//   V = 1.099 L^0.45 - 0.099 for 0.018 <= L <= 1, V = 4.500 L for 0 <= L < 0.018.
// Both functions clamp their input to 0...1: the LUTs never store values
// outside the cube's domain.
double bt709Oetf(double linear);
double bt709InverseOetf(double code);

}  // namespace tw::lutgen
