#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace tw {

// The tonal bands of the colour wheels.
enum class ColorWheelBand { shadows, midtones, highlights, global };

// The case names ("shadows", ...): the coded form.
std::string_view rawValue(ColorWheelBand band);
std::optional<ColorWheelBand> colorWheelBandFromRawValue(std::string_view raw);
std::span<const ColorWheelBand> allColorWheelBands();

} // namespace tw
