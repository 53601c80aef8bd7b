#pragma once

#include "Features/TabBar/ProjectsTab/PanelView/Domain/Values/ColorWheelValues.h"
#include "Features/TabBar/ProjectsTab/PanelView/Domain/Values/HSLBandValues.h"

#include <string>

namespace tw {

// The read-outs of the colour panels: whole numbers, the hue with a degree
// sign. A value that rounds to zero reads "0", never "-0".
std::string hueReadout(double degrees);
std::string valueReadout(double value);

// Changes smaller than this are not shown as edits.
inline constexpr double editMarkThreshold = 0.01;

// A wheel band is marked as edited by its strength or its luminance; a hue
// alone does nothing to the picture, so it marks nothing.
bool wheelBandIsEdited(const ColorWheelValues& values);
// An HSL band is marked as edited by any of its three offsets.
bool hslBandIsEdited(const HSLBandValues& values);

} // namespace tw
