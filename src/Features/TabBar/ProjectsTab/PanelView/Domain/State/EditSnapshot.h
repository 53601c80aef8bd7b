#pragma once

#include "Features/TabBar/ProjectsTab/PanelView/Domain/Values/ColorWheelsAdjustments.h"
#include "Features/TabBar/ProjectsTab/PanelView/Domain/Values/CurveChannel.h"
#include "Features/TabBar/ProjectsTab/PanelView/Domain/Values/HSLAdjustments.h"
#include "Platform/Foundation/UUID.h"
#include "Rendering/Crop/CropState.h"
#include "Rendering/CurrentBaseLog.h"
#include "Rendering/EditCollection.h"
#include "Rendering/FilterData.h"
#include "Rendering/Masks/Mask.h"
#include "Stabilization/State/StabilizationStrength.h"
#include "Video/Trim/TrimRange.h"

#include <optional>
#include <vector>

namespace tw {

// The unit of undo and redo: every edit parameter of one photo or clip at one
// moment. The stabilisation analysis is never part of it: undo restores the
// setting, not a minute of analysis.
struct EditSnapshot {
    std::optional<FilterData> selectedFilter; // compared by id
    double selectedFilterIntensity = 65.0;
    std::vector<EditCollection> editCollection;
    CurrentBaseLog currentBaseLog = CurrentBaseLog::regular;
    CurvePointsByChannel curves = defaultCurves(); // compared by position, ids ignored
    HSLAdjustments hslAdjustments = HSLAdjustments::neutral();
    ColorWheelsAdjustments colorWheels = ColorWheelsAdjustments::neutral();
    std::vector<Mask> masks;
    CropState crop = CropState::identity();
    std::optional<TrimRange> trim;
    StabilizationStrength stabilizationStrength = StabilizationStrength::off;
    bool stabilizationLock = false;
    // Not edits: neither the applied preset nor the effect sliders count for undo.
    std::optional<UUID> appliedPresetId;
    double vignetteRadius = 50.0;
    double size = 0.5;
    double direction = 0.0;
    double glow = 0.5;
    double threshold = 0.4833;
    bool isNoneSelected = true;

    // The snapshot of a fresh panel.
    static const EditSnapshot& initial();

    // The first twelve fields, `selectedFilter` through `stabilizationLock`.
    bool hasSameEdits(const EditSnapshot& other) const;

    friend bool operator==(const EditSnapshot& a, const EditSnapshot& b);
};

} // namespace tw
