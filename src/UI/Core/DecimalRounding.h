#pragma once

#include <cstdint>

namespace tw {

// The decimal rounding modes of the kit's numbers.
enum class RoundingMode {
    plain,   // halves away from zero
    down,    // toward negative infinity
    up,      // toward positive infinity
    bankers, // halves to the even digit
};

// Rounds to `scale` digits after the decimal point (a negative scale rounds to
// tens, hundreds, ...). The digits are those of the shortest decimal text that
// reads back as the value, so 2.675 rounds like the 2.675 a user typed (2.68),
// not like its binary neighbour 2.67499999.... Values that are not finite come
// back unchanged.
double rounded(double value, int scale, RoundingMode mode);

// The value with its fraction dropped, toward zero: 2.9 -> 2, -2.9 -> -2.
double truncated(double value);
// truncated() as an integer, saturated at the 64-bit limits; 0 for NaN.
std::int64_t truncatedIntValue(double value);

} // namespace tw
