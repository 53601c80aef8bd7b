#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace tw {

// The eight hue bands of the HSL panel, in hue order.
enum class HSLBand { red, orange, yellow, green, aqua, blue, purple, magenta };

// "Red", "Orange", ...: the coded form and the stored band names.
std::string_view rawValue(HSLBand band);
// Exact, case-sensitive.
std::optional<HSLBand> hslBandFromRawValue(std::string_view raw);
std::span<const HSLBand> allHSLBands();

} // namespace tw
