#pragma once

#include "Features/TabBar/ProjectsTab/Export/Domain/ExportAlert.h"
#include "Features/TabBar/ProjectsTab/Export/Domain/ExportError.h"
#include "Features/TabBar/ProjectsTab/Export/Domain/ExportState.h"
#include "Platform/Architecture/ActionSum.h"
#include "Platform/Architecture/BindingAction.h"
#include "Platform/Architecture/PresentationAction.h"

#include <filesystem>
#include <optional>
#include <string>
#include <variant>

namespace tw {

namespace export_action {

// The alert's button, or its dismissal.
struct alert { PresentationAction<ExportAlertAction> action; };
struct updateProgress { float progress = 0; };
struct setExporterVideoURL { std::optional<std::filesystem::path> url; };
struct parseSavingError { std::optional<ExportError> error; };
// Texts already localised.
struct showError {
    std::string title;
    std::string message;
    ExportAlertAction action = ExportAlertAction::cancel;
};
// The presenting feature closes the flow on these two.
struct navigateBack {};
struct navigateToProjects {};
struct createNewProjectTapped {};
struct closeTapped {};
struct stopLoading {};
struct shareTapped {};
struct copyTagTapped {};
struct hideActivitySheet {};
struct showRateUs {};
// Sent by the screen when it appears.
struct startSaveSession {};
struct stopSession {};
struct savePhoto {};
struct saveVideo {};
struct cancelExport {};
struct exportComplete {};
struct exportInterrupted {};

} // namespace export_action

// In this order: the screen and the case table rely on it.
TW_ACTION_SUM(ExportAction,
    BindingAction<ExportState>, export_action::alert, export_action::updateProgress,
    export_action::setExporterVideoURL, export_action::parseSavingError, export_action::showError,
    export_action::navigateBack, export_action::navigateToProjects, export_action::createNewProjectTapped,
    export_action::closeTapped, export_action::stopLoading, export_action::shareTapped,
    export_action::copyTagTapped, export_action::hideActivitySheet, export_action::showRateUs,
    export_action::startSaveSession, export_action::stopSession, export_action::savePhoto,
    export_action::saveVideo, export_action::cancelExport, export_action::exportComplete,
    export_action::exportInterrupted);

} // namespace tw
