#include "Rendering/AdjustmentStages.h"

#include "Platform/Image/BuiltinAdjustments.h"
#include "Platform/Image/CoreImageUnaryFilter.h"
#include "Platform/Image/Filters.h"
#include "Rendering/Adjustments/BlacksWhitesFilter.h"
#include "Rendering/Adjustments/HalationPasses.h"
#include "Rendering/Adjustments/MTIHighlightAdjustFilter.h"
#include "Rendering/Adjustments/MTIVignetteFilter.h"
#include "Rendering/Adjustments/TVFilter.h"
#include "Rendering/Adjustments/WhiteBalanceFilter.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace tw {

namespace {

constexpr float kMinimumGlowStrength = 0.001f;

// The tool's value as a float when its entry exists and `active` accepts the
// slider position; none for a value that is not finite or beyond the float
// range, since narrowing such a double is undefined and the filter would only
// spread NaNs.
template <class Active>
std::optional<float> toolValue(EditOption option, std::span<const EditCollection> edits, Active active) {
    const auto entry = EditCollection::entry(option, edits);
    if (!entry || !active(entry->intensity)) return std::nullopt;
    const double value = valueFromSlider(option, entry->intensity);
    if (!(std::fabs(value) < 3.0e38)) return std::nullopt;
    return static_cast<float>(value);
}

std::optional<float> adjustment(EditOption option, std::span<const EditCollection> edits) {
    return toolValue(option, edits, [](double intensity) { return intensity != 0; });
}

Image orCurrent(const Image& result, const Image& current) { return result ? result : current; }

// A Core Image built-in run through the framework's unary wrapper; skipped when
// the filter cannot be made.
Image coreImage(const Image& current, const char* name, const char* key, float value) {
    auto filter = CoreImageFilter::named(name);
    if (!filter) return current;
    filter->setValue(key, value);
    CoreImageUnaryFilter wrapper(std::move(*filter));
    wrapper.inputImage = current;
    return orCurrent(wrapper.outputImage(), current);
}

Image applyBlacksWhites(const Image& current, std::span<const EditCollection> edits) {
    const auto blacks = adjustment(EditOption::blacks, edits);
    const auto whites = adjustment(EditOption::whites, edits);
    if (!blacks && !whites) return current;
    BlacksWhitesFilter filter;
    filter.inputImage = current;
    filter.setBlacks(std::clamp(blacks.value_or(0.0f), -1.0f, 1.0f));
    filter.setWhites(std::clamp(whites.value_or(0.0f), -1.0f, 1.0f));
    return orCurrent(filter.outputImage(), current);
}

Image applyWhiteBalance(const Image& current, std::span<const EditCollection> edits) {
    const auto temperature = adjustment(EditOption::temperature, edits);
    const auto tint = adjustment(EditOption::tint, edits);
    if (!temperature && !tint) return current;
    WhiteBalanceFilter filter;
    filter.inputImage = current;
    filter.temperature = temperature.value_or(0.0f);
    filter.tint = tint.value_or(0.0f);
    return orCurrent(filter.outputImage(), current);
}

template <class Filter>
Image applyUnary(const Image& current, Filter filter) {
    filter.inputImage = current;
    return orCurrent(filter.outputImage(), current);
}

// Halation and bloom: the value as a strength clamped to 0...1, built only above the minimum.
Image applyGlow(const Image& current, std::span<const EditCollection> edits, EditOption option,
                HalationParameters (*parameters)(float glow, float threshold)) {
    const auto value = toolValue(option, edits, [](double intensity) { return intensity > 0; });
    if (!value) return current;
    const float strength = std::clamp(*value, 0.0f, 1.0f);
    if (!(strength > kMinimumGlowStrength)) return current;
    const auto entry = EditCollection::entry(option, edits);
    return orCurrent(compositeHalation(current, parameters(entry->glow, entry->threshold), strength), current);
}

} // namespace

Image applyBasicAdjustments(const Image& image, std::span<const EditCollection> edits) {
    Image current = image;
    if (const auto v = adjustment(EditOption::exposure, edits)) current = orCurrent(filters::exposure(current, *v), current);
    if (const auto v = adjustment(EditOption::saturation, edits))
        current = orCurrent(filters::saturation(current, *v), current);
    if (const auto v = adjustment(EditOption::contrast, edits)) current = orCurrent(filters::contrast(current, *v), current);
    if (const auto v = adjustment(EditOption::shadow, edits))
        current = coreImage(current, "CIHighlightShadowAdjust", "inputShadowAmount", *v);
    if (const auto v = adjustment(EditOption::highlight, edits)) {
        MTIHighlightAdjustFilter filter;
        filter.amount = *v;
        current = applyUnary(current, filter);
    }
    current = applyBlacksWhites(current, edits);
    current = applyWhiteBalance(current, edits);
    if (const auto v = adjustment(EditOption::hue, edits)) current = coreImage(current, "CIHueAdjust", "inputAngle", *v);
    if (const auto v = adjustment(EditOption::vibrance, edits)) current = orCurrent(filters::vibrance(current, *v), current);
    if (const auto v = adjustment(EditOption::sharpen, edits))
        current = coreImage(current, "CISharpenLuminance", "inputSharpness", *v);
    if (const auto v = adjustment(EditOption::vignette, edits)) {
        MTIVignetteFilter filter;
        filter.amount = *v;
        filter.radius = EditCollection::entry(EditOption::vignette, edits)->size;
        current = applyUnary(current, filter);
    }
    return current;
}

Image applyHalation(const Image& image, std::span<const EditCollection> edits) {
    Image current = applyGlow(image, edits, EditOption::halation, &HalationParameters::halation);
    if (const auto entry = EditCollection::entry(EditOption::glitch, edits)) {
        const double value = valueFromSlider(EditOption::glitch, entry->intensity);
        if (value > 0 && value < 3.0e38) {
            TVFilter filter;
            filter.intensity = static_cast<float>(value);
            current = applyUnary(current, filter);
        }
    }
    return applyGlow(current, edits, EditOption::bloom, &HalationParameters::bloom);
}

} // namespace tw
