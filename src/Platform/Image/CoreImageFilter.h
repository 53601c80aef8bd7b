#pragma once

#include "Platform/Image/Image.h"

#include <optional>
#include <string>
#include <string_view>

namespace tw {

// A Core Image built-in by name, with its input values: the stand-in for making
// a filter by name and setting its inputs by key. Only the built-ins this layer
// offers can be made; every other name gives none, as an unknown name does in
// Core Image. The input image is not a value here: it is given to outputImage.
class CoreImageFilter {
public:
    // "CIHighlightShadowAdjust", "CIHueAdjust", "CISharpenLuminance" and
    // "CITemperatureAndTint", with Core Image's defaults for their inputs.
    static std::optional<CoreImageFilter> named(std::string_view name);

    const std::string& name() const { return name_; }
    // Every input value, defaults included.
    const KernelParams& values() const { return values_; }

    // Sets one input. False, changing nothing, for a key the filter does not have
    // or a value of the wrong kind (a number is accepted for a float input).
    bool setValue(const std::string& key, KernelParam value);

    // The filter over `input` with the current values; null without an input or
    // when the values give no image (for example a value that is not finite).
    Image outputImage(const Image& input) const;

    struct Definition;

private:
    explicit CoreImageFilter(const Definition& definition);

    const Definition* definition_;
    std::string name_;
    KernelParams values_;
};

} // namespace tw
