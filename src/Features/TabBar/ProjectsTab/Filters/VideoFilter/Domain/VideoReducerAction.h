#pragma once

#include "Features/TabBar/ProjectsTab/Export/Domain/ExportVideoInputs.h"
#include "Features/TabBar/ProjectsTab/ExportOptions/Domain/ExportOptionAction.h"
#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/Domain/VideoAlert.h"
#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/Domain/VideoForm.h"
#include "Features/TabBar/ProjectsTab/PanelView/Domain/FilterError.h"
#include "Features/TabBar/ProjectsTab/PanelView/Domain/State/PanelReducerAction.h"
#include "Features/TabBar/ProjectsTab/Projects/Batch/BatchClipAction.h"
#include "Persistence/Records/ProjectData.h"
#include "Platform/Architecture/ActionSum.h"
#include "Platform/Architecture/BindingAction.h"
#include "Platform/Architecture/PresentationAction.h"
#include "Platform/Foundation/UUID.h"
#include "Platform/Media/Asset.h"
#include "Platform/Media/MediaPixelBuffer.h"
#include "Platform/Media/PlayerItem.h"
#include "Rendering/Crop/CropState.h"
#include "Video/ExportOptions/ProExportSettings.h"
#include "Video/ExportOptions/VideoQuality.h"

#include <memory>
#include <optional>
#include <variant>
#include <vector>

namespace tw {

struct VideoReducerState;

// The cases of the video editor's actions (VideoReducer::Action), in order.
namespace video_action {

using binding = BindingAction<VideoReducerState>;
struct panel { PanelReducerAction action; };
struct alert { PresentationAction<VideoAlert::Action> action; };
struct exportOptions { PresentationAction<ExportOptionAction> action; };
// For the projects feature: the clip, a fresh item on it and the whole grade.
struct navigateToExport {
    ExportVideoInputs inputs;
    std::shared_ptr<const Asset> asset;
    std::shared_ptr<PlayerItem> item;
};
struct videoFrameReceived { std::shared_ptr<const MediaPixelBuffer> value; };
struct videoQualityReceived { std::vector<VideoQuality> value; };
struct aspectRatioCalculated { double aspectRatio; VideoForm videoForm; };
struct receiveDuration { double value; };
struct receivePosition { double value; };
struct seekVideo { double to; };
struct updateImageToPresent { bool isPressing; };
struct batchExportRequested { std::optional<std::vector<UUID>> only; ProjectData current; };
struct batchExportSelectedTapped { std::vector<UUID> value; };
struct save { VideoQuality quality; std::optional<ProExportSettings> proSettings; };
struct showError { FilterError value; };
struct projectSaved { ProjectData value; };
struct batchClipTapped { UUID value; };
struct batchClipMenu { BatchClipAction action; std::vector<UUID> clipIDs; };
struct batchClipRequested { BatchClipAction action; std::vector<UUID> clipIDs; ProjectData current; };
struct applyCopiedGrade { ProjectData look; std::optional<CropState> crop; };
struct batchClipLeft { ProjectData value; };
struct batchSyncChanged { bool isOn = false; ProjectData current; };
struct popToBack {};
struct returnedFromExport {};
struct onAppear {};
struct didEnterBackground {};
struct onDisappear {};
struct videoQualityBinding {};
struct videoEndedBinding {};
struct videoCurrentStatusBinding {};
struct videoFrameBinding {};
struct calculateAspectRatio {};
struct playbackReachedEnd {};
struct histogramRenderFinished {};
struct playButtonTapped {};
struct fullScreenButtonTapped {};
struct playerReady {};
struct saveButtonTapped {};
struct exportThisClip {};
struct continueExport {};
struct savePresetPromptAccepted {};
struct savePresetPromptDeclined {};
struct prepareForBatchExport {};
struct releaseForBatchExport {};
struct mediaServicesWereReset {};
struct mediaServicesWereResetBinding {};
struct batchSyncTapped {};
struct batchAddClipsTapped {};
struct pausedFrameShown {};
struct batchSwitchFailed {};
// The clip's video could not be decoded further: playback stopped after the last frame it could show.
struct playbackFailed {};

} // namespace video_action

TW_ACTION_SUM(VideoReducerAction,
    video_action::binding, video_action::panel, video_action::alert, video_action::exportOptions,
    video_action::navigateToExport, video_action::videoFrameReceived, video_action::videoQualityReceived,
    video_action::aspectRatioCalculated, video_action::receiveDuration, video_action::receivePosition,
    video_action::seekVideo, video_action::updateImageToPresent, video_action::batchExportRequested,
    video_action::batchExportSelectedTapped, video_action::save, video_action::showError,
    video_action::projectSaved, video_action::batchClipTapped, video_action::batchClipMenu,
    video_action::batchClipRequested, video_action::applyCopiedGrade, video_action::batchClipLeft,
    video_action::batchSyncChanged, video_action::popToBack, video_action::returnedFromExport, video_action::onAppear,
    video_action::didEnterBackground, video_action::onDisappear, video_action::videoQualityBinding,
    video_action::videoEndedBinding, video_action::videoCurrentStatusBinding, video_action::videoFrameBinding,
    video_action::calculateAspectRatio, video_action::playbackReachedEnd, video_action::histogramRenderFinished,
    video_action::playButtonTapped, video_action::fullScreenButtonTapped, video_action::playerReady,
    video_action::saveButtonTapped, video_action::exportThisClip, video_action::continueExport,
    video_action::savePresetPromptAccepted, video_action::savePresetPromptDeclined,
    video_action::prepareForBatchExport, video_action::releaseForBatchExport, video_action::mediaServicesWereReset,
    video_action::mediaServicesWereResetBinding, video_action::batchSyncTapped, video_action::batchAddClipsTapped,
    video_action::pausedFrameShown, video_action::batchSwitchFailed, video_action::playbackFailed);

} // namespace tw
