#include "Features/TabBar/ProjectsTab/PanelView/Domain/Values/ColorWheelBand.h"

#include <array>

namespace tw {

namespace {

constexpr std::array kBands{ColorWheelBand::shadows, ColorWheelBand::midtones, ColorWheelBand::highlights,
                            ColorWheelBand::global};
constexpr std::array<std::string_view, 4> kRawValues{"shadows", "midtones", "highlights", "global"};

} // namespace

std::string_view rawValue(ColorWheelBand band) { return kRawValues[static_cast<std::size_t>(band)]; }

std::optional<ColorWheelBand> colorWheelBandFromRawValue(std::string_view raw) {
    for (ColorWheelBand band : kBands)
        if (rawValue(band) == raw) return band;
    return std::nullopt;
}

std::span<const ColorWheelBand> allColorWheelBands() { return kBands; }

} // namespace tw
