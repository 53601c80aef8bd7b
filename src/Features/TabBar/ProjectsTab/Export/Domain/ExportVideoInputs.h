#pragma once

#include "Features/TabBar/ProjectsTab/PanelView/Domain/Values/ColorWheelsAdjustments.h"
#include "Features/TabBar/ProjectsTab/PanelView/Domain/Values/CurveChannel.h"
#include "Features/TabBar/ProjectsTab/PanelView/Domain/Values/HSLAdjustments.h"
#include "Rendering/Crop/CropState.h"
#include "Rendering/CurrentBaseLog.h"
#include "Rendering/EditCollection.h"
#include "Rendering/FilterData.h"
#include "Rendering/Masks/Mask.h"
#include "Stabilization/State/StabilizationState.h"
#include "UI/Core/BitmapImage.h"
#include "Video/ExportOptions/ProExportSettings.h"
#include "Video/ExportOptions/VideoQuality.h"
#include "Video/Trim/TrimRange.h"

#include <filesystem>
#include <optional>
#include <vector>

namespace tw {

// What the video editor's export request carries into the flow: the clip, the
// whole grade and the chosen export settings.
struct ExportVideoInputs {
    std::optional<BitmapImage> videoPreviewImage;
    std::optional<std::filesystem::path> videoURL;
    std::optional<FilterData> selectedFilter;
    CurrentBaseLog baseLog = CurrentBaseLog::regular;
    std::optional<VideoQuality> videoQuality;
    std::optional<ProExportSettings> proSettings;
    std::vector<EditCollection> editCollection;
    double filterIntensity = 65.0;
    CurvePointsByChannel colorCurves;
    HSLAdjustments hslAdjustments;
    ColorWheelsAdjustments colorWheels;
    std::vector<Mask> masks;
    CropState crop = CropState::identity();
    std::optional<TrimRange> trim;
    StabilizationState stabilization;
};

} // namespace tw
