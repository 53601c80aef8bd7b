#pragma once

// Small operations the panel's cases and effects share: the crop refit, the
// test of a stored stabilisation analysis against the trimmed clip, the preset
// rows to save, and the shrinking of the look-thumbnail source. None starts an
// effect or sends an action.
//
// Loading a stored photo with its resized copy and thumbnail is the state's
// own `loadPreparedPhoto` (State/PreparedPhoto.h), which `restore` calls.

#include "Features/TabBar/ProjectsTab/PanelView/Domain/State/PanelReducerState.h"

#include <vector>

namespace tw {

// Makes the crop rectangle the largest one of the aspect's ratio that the crop
// geometry accepts: about the image centre for `original`, else about the old
// rectangle's centre. Nothing without a geometry or with the free aspect.
void refitCropRectToAspect(PanelReducerState& state);

// Whether the stored analysis no longer reaches over the trimmed clip, judged
// on the frame grid. False whenever something needed is missing, so a missing
// analysis never marks it stale.
bool isAnalysisOutsideTrimRange(const PanelReducerState& state);

// The checked rows of the save-preset list, in their order.
std::vector<PresetSettingItem> selectedPresetSettingItems(const PanelReducerState& state);

// The look thumbnails never need more than this on the longer side.
inline constexpr int kThumbnailSourceMaximumSide = 1080;

// The source of the look thumbnails at most 1080 pixels on its longer side,
// drawn opaque (over black) into 8-bit sRGB; the image itself when it is not
// larger or cannot be shrunk.
SharedImage downscaledThumbnailSource(const SharedImage& image);

} // namespace tw
