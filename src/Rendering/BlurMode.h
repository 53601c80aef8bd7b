#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tw {

// The kind of motion blur. The raw value is what documents store and what the
// blur kernel receives as its "mode" parameter.
enum class BlurMode : std::int32_t {
    spin = 2,
    motion = 0,
    zoom = 1,
};

constexpr std::int32_t rawValue(BlurMode mode) { return static_cast<std::int32_t>(mode); }
std::optional<BlurMode> blurModeFromRawValue(std::int64_t raw);
std::string_view localizationKey(BlurMode mode);
std::string title(BlurMode mode);
// Declaration order: spin, motion, zoom.
std::span<const BlurMode> allBlurModes();

} // namespace tw
