// Re-targeting the open editor to another clip of its batch.
#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/Domain/VideoReducerCases.h"
#include "Features/TabBar/ProjectsTab/PanelView/Domain/State/PanelReducer.h"
#include "Features/TabBar/ProjectsTab/Projects/Batch/PanelSelection.h"

namespace tw {

namespace {

using video_cases::VideoEffect;
namespace va = video_action;

std::optional<UndoHistory> takeParkedHistory(VideoReducerState& state, const UUID& id) {
    const auto& session = state.batchSession();
    if (!session) return std::nullopt;
    const auto parked = session->histories.find(id);
    if (parked == session->histories.end()) return std::nullopt;
    return UndoHistory{parked->second.undoStack, parked->second.redoStack};
}

void swapMedia(VideoReducerState& state, std::filesystem::path clipURL) {
    state.set(VideoReducerState::urlKey, std::move(clipURL));
    state.set(VideoReducerState::assetKey, VideoReducerState::openAsset(state.url()));
    auto [newItem, output] = state.makeItem();
    state.set(VideoReducerState::itemKey, newItem);
    state.videoOutput = output;
    state.replaceFrameObserver();
}

void rebuildPanel(VideoReducerState& state, const ProjectData& project, const PanelReducerState& previous) {
    auto composition = VideoReducerState::compositionOf(state.item());
    auto history = takeParkedHistory(state, project.id);
    state.modify(VideoReducerState::panelStateKey, [&](PanelReducerState& panel) {
        panel.restore(project, state.asset(), state.item(), std::move(composition), std::nullopt, std::move(history));
    });
    state.modify(VideoReducerState::panelStateKey,
                 [&](PanelReducerState& panel) { carryPanelSelection(panel, previous); });
    // The history now lives in the panel.
    if (state.batchSession())
        state.modify(VideoReducerState::batchSessionKey,
                     [&](std::optional<BatchSession>& session) { session->histories.erase(project.id); });
}

void resetClipFlags(VideoReducerState& state, const ProjectData& project) {
    state.set(VideoReducerState::autoplaysKey, false);
    state.set(VideoReducerState::isLoadingKey, true);
    state.set(VideoReducerState::isRenderingHistogramKey, false);
    state.set(VideoReducerState::pendingHistogramUpdateKey, false);
    state.set(VideoReducerState::videoDurationKey, project.videoDuration.value_or(0.0));
}

VideoEffect stopOldClipThenStartNew() {
    using CancelID = VideoReducer::CancelID;
    // The batch-export release wait is not the clip's: it keeps running.
    auto stopOld = VideoEffect::merge(
        VideoEffect::cancel(CancelID::videoEnded), VideoEffect::cancel(CancelID::videoStatus),
        VideoEffect::cancel(CancelID::videoFrames), VideoEffect::cancel(CancelID::colorHistogram),
        VideoEffect::cancel(CancelID::mediaServicesReset),
        PanelReducer::cancelAllEffects().map([](PanelReducerAction a) -> VideoReducerAction {
            return va::panel{std::move(a)};
        }));
    auto startNew = VideoEffect::merge(video_cases::sendNow(va::onAppear{}),
                                       video_cases::sendPanel(PanelActions::onAppear{}));
    return VideoEffect::concatenate(std::move(stopOld), std::move(startNew));
}

} // namespace

Effect<VideoReducerAction> VideoReducerState::loadClip(std::filesystem::path clipURL, const ProjectData& project) {
    const PanelReducerState previous = panelState();
    modify(exportOptionsKey, [](ExportOptions& sheet) { sheet.dismiss(); });
    const SharedItem oldItem = item();
    filteredPlayer()->pause();
    if (playerFrameObserver) playerFrameObserver->stopDisplayLink();

    swapMedia(*this, std::move(clipURL));
    rebuildPanel(*this, project, previous);
    resetClipFlags(*this, project);

    filteredPlayer()->replaceCurrentItem(item());
    if (oldItem) oldItem->removeVideoComposition();
    set(availableQualitiesKey, {});
    releaseRenderResources();
    lutLoader->intensity = project.filterIntensity;

    // Cleared so that the new clip's trim is always applied, even one equal to the old clip's.
    appliedTrimItem.reset();
    video_cases::reconcileTrim(*this);
    const auto& trim = panelState().trim();
    const MediaTime start = trim ? trim->start : MediaTime::zero;
    filteredPlayer()->seekExactly(start);
    set(videoPositionKey, start.seconds());
    return stopOldClipThenStartNew();
}

} // namespace tw
