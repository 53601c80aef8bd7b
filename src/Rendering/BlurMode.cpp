/*
 * Converts blur modes to and from their stored numbers and to panel titles. A stored number is
 * compared with the known modes rather than cast, so an unknown one such as 3 gives none.
 */
#include "Rendering/BlurMode.h"

#include "Platform/Foundation/Localizer.h"

#include <array>

namespace tw {

namespace {
constexpr std::array<BlurMode, 3> kAll{BlurMode::spin, BlurMode::motion, BlurMode::zoom};
} // namespace

std::optional<BlurMode> blurModeFromRawValue(std::int64_t raw) {
    for (BlurMode mode : kAll) {
        if (rawValue(mode) == raw) return mode;
    }
    return std::nullopt;
}

std::string_view localizationKey(BlurMode mode) {
    switch (mode) {
    case BlurMode::spin: return "panel.slider.blur_spin";
    case BlurMode::motion: return "panel.slider.blur_motion";
    case BlurMode::zoom: return "panel.slider.blur_zoom";
    }
    // Reached only by a value outside the three enumerators.
    return {};
}

std::string title(BlurMode mode) { return localized(localizationKey(mode), "Localizable"); }

std::span<const BlurMode> allBlurModes() { return kAll; }

} // namespace tw
