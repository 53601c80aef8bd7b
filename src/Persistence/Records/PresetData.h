#pragma once

#include "Features/TabBar/ProjectsTab/PanelView/Domain/Values/ColorWheelsAdjustments.h"
#include "Features/TabBar/ProjectsTab/PanelView/Domain/Values/CurveChannel.h"
#include "Features/TabBar/ProjectsTab/PanelView/Domain/Values/HSLAdjustments.h"
#include "Persistence/Records/SharedImage.h"
#include "Platform/Foundation/Date.h"
#include "Platform/Foundation/UUID.h"
#include "Rendering/EditCollection.h"

#include <optional>
#include <string>
#include <vector>

namespace tw {

// A saved look: a LUT by name at an intensity, some tools' settings, and the
// curves, HSL and colour wheels of the grade it was saved from.
struct PresetData {
    UUID id;
    std::string name;
    std::optional<std::string> filterName;
    double filterIntensity = 65; // what the panel writes when the preset carries no look
    std::vector<EditCollection> editCollection;
    SharedImage thumbnail; // compared as an object, never by pixels
    Date createdAt;
    CurvePointsByChannel curves = defaultCurves(); // compared by x and y; point ids are transient
    HSLAdjustments hsl = HSLAdjustments::neutral();
    ColorWheelsAdjustments colorWheels = ColorWheelsAdjustments::neutral();

    friend bool operator==(const PresetData&, const PresetData&) = default;
};

} // namespace tw
