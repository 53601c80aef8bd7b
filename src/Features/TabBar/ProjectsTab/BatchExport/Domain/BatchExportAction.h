#pragma once

#include "Features/TabBar/ProjectsTab/BatchExport/Domain/BatchExportIntent.h"
#include "Platform/Architecture/ActionSum.h"
#include "Platform/Foundation/UUID.h"
#include "Video/ExportOptions/ExportOptionsTab.h"
#include "Video/ExportOptions/ProExportSettings.h"
#include "Video/ExportOptions/ProExportSource.h"
#include "Video/ExportOptions/VideoQuality.h"

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace tw {

namespace batch_export_action {

// The sheet appeared: measure the free space and probe the clips.
struct onAppear {};
struct refreshDiskSpace {};
struct diskSpaceLoaded { std::optional<std::int64_t> bytes; };
struct sourceProbed { UUID id; std::optional<ProExportSource> source; };
struct tabSelected { ExportOptionsTab tab; };
struct capSelected { VideoQuality cap; };
struct codecSelected { ProExportCodec codec; };
struct bitrateLevelSelected { BatchExportIntent::BitrateLevel level; };
// A tap on an item's tile includes or excludes it.
struct clipToggled { UUID id; };
struct selectAllTapped {};
struct exportTapped {};
struct libraryAccessResolved { bool granted; };
struct libraryAccessAlertDismissed {};
// Pick and start the next waiting item.
struct startNext {};
struct clipCoolingDown { UUID id; };
struct clipProgress { UUID id; double fraction; };
struct clipSaving { UUID id; };
struct clipFinished { UUID id; };
struct clipFailed { UUID id; std::string message; };
struct clipInterrupted { UUID id; bool appIsActive; };
struct stopTapped {};
struct continueTapped {};
struct retryFailedTapped {};
struct closeTapped {};
struct appDidEnterBackground {};
struct appDidBecomeActive {};

// The user closed the sheet; the presenting feature drops it.
struct dismissed {};
using Delegate = std::variant<dismissed>;
struct delegate { Delegate value; };

} // namespace batch_export_action

TW_ACTION_SUM(BatchExportAction,
    batch_export_action::onAppear,
    batch_export_action::refreshDiskSpace,
    batch_export_action::diskSpaceLoaded,
    batch_export_action::sourceProbed,
    batch_export_action::tabSelected,
    batch_export_action::capSelected,
    batch_export_action::codecSelected,
    batch_export_action::bitrateLevelSelected,
    batch_export_action::clipToggled,
    batch_export_action::selectAllTapped,
    batch_export_action::exportTapped,
    batch_export_action::libraryAccessResolved,
    batch_export_action::libraryAccessAlertDismissed,
    batch_export_action::startNext,
    batch_export_action::clipCoolingDown,
    batch_export_action::clipProgress,
    batch_export_action::clipSaving,
    batch_export_action::clipFinished,
    batch_export_action::clipFailed,
    batch_export_action::clipInterrupted,
    batch_export_action::stopTapped,
    batch_export_action::continueTapped,
    batch_export_action::retryFailedTapped,
    batch_export_action::closeTapped,
    batch_export_action::appDidEnterBackground,
    batch_export_action::appDidBecomeActive,
    batch_export_action::delegate);

} // namespace tw
