#include "Features/TabBar/ProjectsTab/PanelView/Domain/Values/ColorWheelsAdjustments.h"

#include <cmath>

namespace tw {

namespace {

bool isInert(const ColorWheelValues& wheel) { return std::fabs(wheel.strength) < 0.01 && std::fabs(wheel.luminance) < 0.01; }

} // namespace

const ColorWheelsAdjustments& ColorWheelsAdjustments::neutral() {
    static const ColorWheelsAdjustments value;
    return value;
}

bool ColorWheelsAdjustments::isNeutral() const {
    return isInert(shadows) && isInert(midtones) && isInert(highlights) && isInert(global);
}

ColorWheelValues& ColorWheelsAdjustments::operator[](ColorWheelBand band) {
    switch (band) {
    case ColorWheelBand::shadows: return shadows;
    case ColorWheelBand::midtones: return midtones;
    case ColorWheelBand::highlights: return highlights;
    case ColorWheelBand::global: return global;
    }
    return global;
}

const ColorWheelValues& ColorWheelsAdjustments::operator[](ColorWheelBand band) const {
    return const_cast<ColorWheelsAdjustments&>(*this)[band];
}

} // namespace tw
