#pragma once

// The editor's own cases, one handler per action, grouped by file: playback
// and seeking, player set-up and lifecycle, trim and panel reactions, saving
// and export, batch editing, the player's restore and its loan to a batch
// export.

#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/Domain/VideoReducer.h"
#include "Platform/Architecture/CasePath.h"
#include "Platform/Dependencies/DependencyValues.h"

#include <stop_token>

namespace tw::video_cases {

using State = VideoReducerState;
using Action = VideoReducerAction;
using VideoEffect = Effect<VideoReducerAction>;
using CancelID = VideoReducer::CancelID;
namespace va = video_action;

// Exact seeks ask for this timescale.
inline constexpr std::int32_t kSeekTimescale = 600000;

MediaTime seekTime(double seconds);
MediaTime clampToRange(const MediaTime& time, const MediaTimeRange& range);
VideoEffect sendNow(Action action);
VideoEffect sendPanel(PanelReducerAction action);
// Makes the panel's stills again, at once, when the export screen took them
// and the panel has not made them yet: a project handed back without them
// would have its stored stills deleted and its preview lost. Blocks while the
// clip's first frame is read.
void restoreStillsReleasedForExport(State& state);
// Seeks exactly and waits until the seek lands or is interrupted; false when stopped first.
bool seekAndWait(VideoPlayer& player, const MediaTime& time, std::stop_token stop);

// ---- playback and seeking ----
VideoEffect handle(State&, const va::videoFrameReceived&);
VideoEffect handle(State&, const va::receivePosition&);
VideoEffect handle(State&, const va::seekVideo&);
VideoEffect handle(State&, const va::updateImageToPresent&);
VideoEffect handle(State&, const va::playbackReachedEnd&);
VideoEffect handle(State&, const va::histogramRenderFinished&);
VideoEffect handle(State&, const va::playButtonTapped&);
VideoEffect handle(State&, const va::fullScreenButtonTapped&);
VideoEffect handle(State&, const va::pausedFrameShown&);
VideoEffect updateVideoHistogram(State&);
VideoEffect playerShouldPlay(State&);

// ---- set-up and lifecycle ----
VideoEffect handle(State&, const va::onAppear&);
VideoEffect handle(State&, const va::videoQualityBinding&);
VideoEffect handle(State&, const va::videoQualityReceived&);
VideoEffect handle(State&, const va::calculateAspectRatio&);
VideoEffect handle(State&, const va::aspectRatioCalculated&);
VideoEffect handle(State&, const va::receiveDuration&);
VideoEffect handle(State&, const va::videoEndedBinding&);
VideoEffect handle(State&, const va::videoCurrentStatusBinding&);
VideoEffect handle(State&, const va::videoFrameBinding&);
VideoEffect handle(State&, const va::mediaServicesWereResetBinding&);
VideoEffect handle(State&, const va::playerReady&);
VideoEffect handle(State&, const va::didEnterBackground&);
VideoEffect handle(State&, const va::onDisappear&);
VideoEffect handle(State&, const va::mediaServicesWereReset&);
// The quality effect on the state's asset.
VideoEffect qualityEffect(const State&);

// ---- trim and panel reactions ----
// Applies the panel's trim to the current item once per trim and item.
void reconcileTrim(State&);
// The panel's cases that move the player; none for the others.
VideoEffect handle(State&, const va::panel&);

// ---- saving and export ----
VideoEffect handle(State&, const va::saveButtonTapped&);
VideoEffect handle(State&, const va::savePresetPromptAccepted&);
VideoEffect handle(State&, const va::savePresetPromptDeclined&);
VideoEffect handle(State&, const va::continueExport&);
VideoEffect handle(State&, const va::exportThisClip&);
VideoEffect handle(State&, const va::exportOptions&);
VideoEffect handle(State&, const va::save&);
VideoEffect handle(State&, const va::navigateToExport&);
VideoEffect handle(State&, const va::popToBack&);
VideoEffect handle(State&, const va::showError&);
VideoEffect handle(State&, const va::batchExportSelectedTapped&);
VideoEffect handle(State&, const va::batchExportRequested&);
// After the panel's save-preset sheet ends (saved or dismissed).
VideoEffect presetSheetEnded(State&);

// ---- batch editing ----
VideoEffect handle(State&, const va::batchClipTapped&);
VideoEffect handle(State&, const va::batchSwitchFailed&);
VideoEffect handle(State&, const va::playbackFailed&);
VideoEffect handle(State&, const va::batchClipMenu&);
VideoEffect handle(State&, const va::applyCopiedGrade&);
VideoEffect handle(State&, const va::batchSyncTapped&);

// ---- restore and the loan to a batch export ----
VideoEffect handle(State&, const va::returnedFromExport&);
VideoEffect handle(State&, const va::prepareForBatchExport&);
VideoEffect handle(State&, const va::releaseForBatchExport&);

// Cases that change nothing in the editor (outward actions, bindings, alerts).
template <class Case>
VideoEffect handle(State&, const Case&) {
    return VideoEffect::none();
}

} // namespace tw::video_cases
