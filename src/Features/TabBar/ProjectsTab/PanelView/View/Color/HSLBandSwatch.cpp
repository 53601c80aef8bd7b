#include "Features/TabBar/ProjectsTab/PanelView/View/Color/HSLBandSwatch.h"

#include <cmath>

namespace tw {

double HSLBandSwatch::hueDegrees(HSLBand band) {
    switch (band) {
    case HSLBand::red: return 0;
    case HSLBand::orange: return 30;
    case HSLBand::yellow: return 60;
    case HSLBand::green: return 120;
    case HSLBand::aqua: return 180;
    case HSLBand::blue: return 240;
    case HSLBand::purple: return 285;
    case HSLBand::magenta: return 315;
    }
    return 0;
}

RGBColor HSLBandSwatch::color(HSLBand band) {
    // Hue, saturation and brightness to RGB, one sextant at a time.
    const double h = std::fmod(hueDegrees(band), 360.0) / 60.0;
    const double c = brightness * saturation;
    const double x = c * (1 - std::abs(std::fmod(h, 2.0) - 1));
    const double m = brightness - c;
    double r = 0, g = 0, b = 0;
    switch (static_cast<int>(h)) {
    case 0: r = c, g = x; break;
    case 1: r = x, g = c; break;
    case 2: g = c, b = x; break;
    case 3: g = x, b = c; break;
    case 4: r = x, b = c; break;
    default: r = c, b = x; break;
    }
    return {r + m, g + m, b + m, 1};
}

} // namespace tw
