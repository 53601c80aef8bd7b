/*
 * Brings each side separately to an even pixel count from 2 to 65536.
 */
#include "Rendering/Crop/EvenPixelSize.h"

#include <cmath>

namespace tw {

namespace {

constexpr double kLargestSide = 65536.0; // the image layer's largest side

double evenSide(double side) {
    if (!std::isfinite(side)) return side > 0 ? kLargestSide : 2.0;
    const double rounded = std::min(std::round(side), kLargestSide);
    if (rounded < 2.0) return 2.0;
    // The remainder is 0 or 1 here: 1079.4 rounds to 1079 and gives 1078.
    return rounded - std::fmod(rounded, 2.0);
}

} // namespace

Size2D evenPixelSize(double width, double height) { return {evenSide(width), evenSide(height)}; }

} // namespace tw
