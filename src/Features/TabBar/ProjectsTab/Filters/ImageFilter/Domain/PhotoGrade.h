#pragma once

#include "Features/TabBar/ProjectsTab/PanelView/Domain/State/PanelReducerState.h"
#include "Persistence/Records/ProjectData.h"

#include <optional>
#include <string>
#include <vector>

namespace tw {

// What a photo's stored record keeps of the grade the editor shows: the look
// by name, its intensity, the edit list, curves, HSL, wheels, masks and crop.
// Two equal grades store the same record, so the editor compares them to
// tell an edit from a render, a selection or any other passing change.
struct PhotoGrade {
    std::optional<std::string> lookName;
    double lookIntensity = 65;
    std::vector<EditCollection> edits;
    CurrentBaseLog baseLog = CurrentBaseLog::regular;
    CurvePointsByChannel curves;
    HSLAdjustments hsl = HSLAdjustments::neutral();
    ColorWheelsAdjustments wheels = ColorWheelsAdjustments::neutral();
    std::vector<Mask> masks;
    CropState crop = CropState::identity();

    static PhotoGrade of(const PanelReducerState& panel);
    static PhotoGrade of(const ProjectData& project);

    friend bool operator==(const PhotoGrade&, const PhotoGrade&) = default;
};

} // namespace tw
