#pragma once

#include "Features/TabBar/ProjectsTab/Projects/Batch/BatchClipAction.h"
#include "Features/TabBar/ProjectsTab/Filters/ImageFilter/Domain/ImageAlert.h"
#include "Features/TabBar/ProjectsTab/PanelView/Domain/FilterError.h"
#include "Features/TabBar/ProjectsTab/PanelView/Domain/State/PanelReducerAction.h"
#include "Features/TabBar/ProjectsTab/PanelView/Domain/State/PreparedPhoto.h"
#include "Persistence/Records/ProjectData.h"
#include "Platform/Architecture/ActionSum.h"
#include "Platform/Architecture/BindingAction.h"
#include "Platform/Architecture/PresentationAction.h"
#include "Platform/Foundation/UUID.h"
#include "Rendering/Crop/CropState.h"
#include "Rendering/CurrentBaseLog.h"
#include "UI/Core/BitmapImage.h"

#include <filesystem>
#include <optional>
#include <variant>
#include <vector>

namespace tw {

struct ImageReducerState;

// The photo editor's actions (ImageReducer::Action), one struct per case in
// declaration order. Several are for the projects feature, which sees them
// pass on the navigation path: navigateToExport, projectSaved, popToBack and
// the batch requests.
namespace image_action {

using binding = BindingAction<ImageReducerState>;
struct panel { PanelReducerAction action; };
struct alert { PresentationAction<ImageAlert::Action> action; };
struct navigateToExport {
    BitmapImage image;
    CurrentBaseLog baseLog = CurrentBaseLog::regular;
    std::optional<std::filesystem::path> sourceImageURL;
};
struct showOriginalImage { bool isPressing = false; };
struct batchExportRequested { std::optional<std::vector<UUID>> only; ProjectData current; };
struct batchExportSelectedTapped { std::vector<UUID> value; };
struct projectSaved { ProjectData value; };
struct showError { FilterError value; };
struct batchClipTapped { UUID value; };
struct batchClipMenu { BatchClipAction action; std::vector<UUID> clipIDs; };
struct batchClipRequested { BatchClipAction action; std::vector<UUID> clipIDs; ProjectData current; };
struct applyCopiedGrade { ProjectData look; std::optional<CropState> crop; };
struct batchClipLeft { ProjectData value; };
struct batchPhotoLoaded { BitmapImage image; PreparedPhoto photo; UUID id; };
struct batchSyncChanged { bool isOn = false; ProjectData current; };
struct popToBack {};
struct onDisappear {};
struct saveButtonTapped {};
struct exportThisClip {};
struct continueExport {};
struct savePresetPromptAccepted {};
struct savePresetPromptDeclined {};
struct batchSyncTapped {};
struct batchAddClipsTapped {};
struct batchSwitchFailed {};
// The pause after the last edit has passed: the edits on screen are stored.
struct autosaveDue {};

} // namespace image_action

TW_ACTION_SUM(ImageReducerAction,
    image_action::binding, image_action::panel, image_action::alert, image_action::navigateToExport,
    image_action::showOriginalImage, image_action::batchExportRequested,
    image_action::batchExportSelectedTapped, image_action::projectSaved, image_action::showError,
    image_action::batchClipTapped, image_action::batchClipMenu, image_action::batchClipRequested,
    image_action::applyCopiedGrade, image_action::batchClipLeft, image_action::batchPhotoLoaded,
    image_action::batchSyncChanged, image_action::popToBack, image_action::onDisappear,
    image_action::saveButtonTapped, image_action::exportThisClip, image_action::continueExport,
    image_action::savePresetPromptAccepted, image_action::savePresetPromptDeclined,
    image_action::batchSyncTapped, image_action::batchAddClipsTapped, image_action::batchSwitchFailed,
    image_action::autosaveDue);

} // namespace tw
