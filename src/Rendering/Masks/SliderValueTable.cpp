/*
 * Turns a slider position into a fractional index into the sample table and blends the two samples
 * around it.
 */
#include "Rendering/Masks/SliderValueTable.h"

#include <algorithm>
#include <cmath>

namespace tw {

double mapSliderValueThroughTable(std::span<const double> samples, double value) {
    if (value == 0.0 || !std::isfinite(value) || samples.size() < 2) return 0.0;
    const double clamped = std::clamp(value, -100.0, 100.0);
    const auto last = static_cast<double>(samples.size() - 1);
    // With 5 samples the step is 50, so a value of 25 lands at 2.5, halfway between samples 2 and
    // 3.
    const double position = (clamped + 100.0) / (200.0 / last);
    // At 100 the position is the last index; the cap keeps index + 1 in range and the fraction
    // becomes 1.
    const auto index = std::min(samples.size() - 2, static_cast<std::size_t>(std::floor(position)));
    const double fraction = position - static_cast<double>(index);
    const double interpolated = samples[index] + fraction * (samples[index + 1] - samples[index]);
    return std::round(interpolated * 10.0) / 10.0;
}

} // namespace tw
