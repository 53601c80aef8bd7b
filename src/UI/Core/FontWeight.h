#pragma once

#include <cstdint>
#include <optional>

namespace tw {

// Numeric weights of the kit's vocabulary; the raw value is the CSS weight.
// appFont does not take them: it takes an AppFontWeight.
enum class FontWeight : std::int64_t {
    thin = 100,
    extraLight = 200,
    light = 300,
    regular = 400,
    medium = 500,
    semiBold = 600,
    bold = 700,
    extraBold = 800,
    black = 900,
};

constexpr std::int64_t rawValue(FontWeight weight) { return static_cast<std::int64_t>(weight); }

// Only the nine hundreds from 100 to 900.
constexpr std::optional<FontWeight> fontWeightFromRawValue(std::int64_t raw) {
    if (raw < 100 || raw > 900 || raw % 100 != 0) return std::nullopt;
    return static_cast<FontWeight>(raw);
}

} // namespace tw
