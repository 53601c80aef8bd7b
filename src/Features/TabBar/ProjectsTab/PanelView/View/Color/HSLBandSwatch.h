#pragma once

#include "Features/TabBar/ProjectsTab/PanelView/Domain/Values/HSLBand.h"
#include "UI/Core/HexColor.h"

namespace tw {

// The colour by which the HSL panel shows a band: the band's fixed hue at a
// muted saturation and brightness, the same for every picture.
struct HSLBandSwatch {
    static constexpr double saturation = 0.55;
    static constexpr double brightness = 0.62;
    static constexpr double swatchOpacity = 0.7;

    // Degrees: red 0, orange 30, yellow 60, green 120, aqua 180, blue 240,
    // purple 285, magenta 315.
    static double hueDegrees(HSLBand band);
    // The band's colour, opaque.
    static RGBColor color(HSLBand band);
};

} // namespace tw
