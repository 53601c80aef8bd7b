/*
 * Turns the stored levels into one kernel pass, or hands the input back when the change is too
 * small. The setters clamp on write, so outputImage uses the fields without checking them again.
 */
#include "Rendering/Adjustments/BlacksWhitesFilter.h"

#include "Platform/Image/Filters.h"
#include "Rendering/Adjustments/AdjustmentKernels.h"

#include <algorithm>
#include <cmath>

namespace tw {

namespace {

constexpr float kGate = 0.001f;

// NaN is tested first because std::clamp would return it unchanged, both its comparisons being
// false.
float clamped(float value, float low, float high) { return std::isnan(value) ? low : std::clamp(value, low, high); }

// Narrowed to float first: a double beyond the float range saturates instead of being undefined.
float toFloat(double value) {
    if (std::isnan(value)) return NAN;
    return static_cast<float>(std::clamp(value, -3.0e38, 3.0e38));
}

} // namespace

BlacksWhitesFilter::BlacksWhitesFilter() { registerAdjustmentKernels(); }

void BlacksWhitesFilter::setBlacks(float value) { blacks_ = clamped(value, -1.0f, 1.0f); }
void BlacksWhitesFilter::setWhites(float value) { whites_ = clamped(value, -1.0f, 1.0f); }
void BlacksWhitesFilter::setStrength(float value) { strength_ = clamped(value, 0.0f, 0.45f); }
void BlacksWhitesFilter::setFootprint(float value) { footprint_ = clamped(value, 1.0f, 4.0f); }

void BlacksWhitesFilter::setLevels(double blacksPercent, double whitesPercent) {
    setBlacks(toFloat(blacksPercent / 100.0));
    setWhites(toFloat(whitesPercent / 100.0));
}

float BlacksWhitesFilter::effectiveStrength() const {
    // At footprint 2 the cap is 0.95 / 2 = 0.475, above the setter's limit of 0.45; at 4 it is
    // 0.95 / 4 = 0.2375, which cuts a strength of 0.45.
    const float cap = 0.95f / (footprint_ * std::max(std::exp2(2.0f - footprint_), 1.0f));
    return std::min(strength_, cap);
}

Image BlacksWhitesFilter::outputImage() const {
    if (!inputImage) return {};
    // The curve multiplies both levels by the strength, so a tiny strength alone is enough to skip
    // the pass.
    if ((std::fabs(blacks_) <= kGate && std::fabs(whites_) <= kGate) || strength_ <= kGate) return inputImage;
    return applyKernel(kernel::blacksWhites, {inputImage},
                       {{"params", Float4{blacks_, whites_, effectiveStrength(), footprint_}}}, inputImage.size(),
                       outputPixelFormat);
}

} // namespace tw
