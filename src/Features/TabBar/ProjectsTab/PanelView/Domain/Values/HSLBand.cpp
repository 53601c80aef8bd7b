#include "Features/TabBar/ProjectsTab/PanelView/Domain/Values/HSLBand.h"

#include <array>

namespace tw {

namespace {

constexpr std::array kBands{HSLBand::red,  HSLBand::orange, HSLBand::yellow, HSLBand::green,
                            HSLBand::aqua, HSLBand::blue,   HSLBand::purple, HSLBand::magenta};
constexpr std::array<std::string_view, 8> kRawValues{"Red",  "Orange", "Yellow", "Green",
                                                     "Aqua", "Blue",   "Purple", "Magenta"};

} // namespace

std::string_view rawValue(HSLBand band) { return kRawValues[static_cast<std::size_t>(band)]; }

std::optional<HSLBand> hslBandFromRawValue(std::string_view raw) {
    for (HSLBand band : kBands)
        if (rawValue(band) == raw) return band;
    return std::nullopt;
}

std::span<const HSLBand> allHSLBands() { return kBands; }

} // namespace tw
