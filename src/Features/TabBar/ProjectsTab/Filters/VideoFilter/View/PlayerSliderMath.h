#pragma once

namespace tw {

// Where a touch at `x` lands on a slider `width` wide, 0 to 1; a slider with
// no width maps every touch to its end instead of failing.
double sliderFraction(double x, double width);
// The filled part of the track for `value` of `maxValue`; none to draw
// without a positive maximum.
double sliderProgressWidth(double value, double maxValue, double width);

} // namespace tw
