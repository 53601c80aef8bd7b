#pragma once

#include <span>

namespace tw {

// Reads a slider position (-100 ... 100) through a table of at least two samples
// spread evenly over that range, interpolating linearly, and rounds the result to
// one decimal (halves away from zero). 0, NaN and infinities give 0, so a neutral
// or broken stored value stays neutral. Positions outside the range are clamped.
double mapSliderValueThroughTable(std::span<const double> samples, double value);

} // namespace tw
