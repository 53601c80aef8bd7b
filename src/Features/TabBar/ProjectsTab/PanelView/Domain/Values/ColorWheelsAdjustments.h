#pragma once

#include "Features/TabBar/ProjectsTab/PanelView/Domain/Values/ColorWheelBand.h"
#include "Features/TabBar/ProjectsTab/PanelView/Domain/Values/ColorWheelValues.h"

namespace tw {

// The colour-wheels panel's settings.
struct ColorWheelsAdjustments {
    ColorWheelValues shadows;
    ColorWheelValues midtones;
    ColorWheelValues highlights;
    ColorWheelValues global;

    // All twelve numbers 0. Built once.
    static const ColorWheelsAdjustments& neutral();

    // Strength and luminance of every wheel below 0.01 in magnitude (a NaN is not
    // neutral); hues are not looked at, since a wheel without strength does nothing.
    bool isNeutral() const;

    ColorWheelValues& operator[](ColorWheelBand band);
    const ColorWheelValues& operator[](ColorWheelBand band) const;

    // All twelve numbers, exactly.
    friend bool operator==(const ColorWheelsAdjustments&, const ColorWheelsAdjustments&) = default;
};

} // namespace tw
