#include "Features/TabBar/ProjectsTab/PanelView/View/Color/ColorPanelReadouts.h"

#include <cmath>
#include <cstdio>

namespace tw {

namespace {

std::string wholeNumber(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.0f", value);
    const std::string s = text;
    return s == "-0" ? "0" : s;
}

bool marks(double value) { return std::abs(value) >= editMarkThreshold; }

} // namespace

std::string hueReadout(double degrees) { return wholeNumber(degrees) + "\u00B0"; }

std::string valueReadout(double value) { return wholeNumber(value); }

bool wheelBandIsEdited(const ColorWheelValues& values) { return marks(values.strength) || marks(values.luminance); }

bool hslBandIsEdited(const HSLBandValues& values) {
    return marks(values.hue) || marks(values.saturation) || marks(values.luminance);
}

} // namespace tw
