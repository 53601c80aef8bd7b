#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/Domain/VideoReducerCases.h"
#include "Platform/Dependencies/ClockKey.h"
#include "Platform/Foundation/Localizer.h"

#include <chrono>

namespace tw::video_cases {

namespace {

namespace pa = PanelActions;

constexpr auto kBatchReleaseDelay = std::chrono::milliseconds(150);

std::optional<FilterData> lookNamed(const std::string& name) {
    for (const auto& [folder, looks] : LutLoader::libraryFilters())
        for (const FilterData& look : looks)
            if (look.name == name) return look;
    return std::nullopt;
}

void rebuildPlayer(State& state) {
    auto [item, output] = state.makeItem();
    const auto& filterName = state.panelState().project().filterDataName;
    state.modify(State::panelStateKey, [&](PanelReducerState& p) {
        if (filterName) p.set(PanelReducerState::selectedFilterKey, lookNamed(*filterName));
        p.set(PanelReducerState::itemKey, item);
        p.set(PanelReducerState::isInitialFilterAppliedKey, true);
    });
    state.set(State::isLoadingKey, true);
    state.set(State::itemKey, item);
    state.videoOutput = output;
    state.replaceFrameObserver();
    state.filteredPlayer()->replaceCurrentItem(item);
    state.appliedTrimItem.reset();
    reconcileTrim(state);
    const auto& trim = state.panelState().trim();
    const MediaTime start = trim ? trim->start : MediaTime::zero;
    state.filteredPlayer()->seekExactly(start);
    state.set(State::videoPositionKey, start.seconds());
    state.set(State::shouldPlayKey, false);
}

// What covers the lent player: the panel's graded picture, else the strip's
// thumbnail of this clip, else nothing.
SharedImage batchExportStill(const State& state) {
    if (SharedImage preview = state.panelState().projectPreviewImage()) return preview;
    const auto strip = state.batchStrip();
    if (!strip) return nullptr;
    for (const BatchStripClip& clip : strip->clips)
        if (clip.id == strip->currentID) return clip.thumbnail;
    return nullptr;
}

} // namespace

VideoEffect handle(State& state, const va::returnedFromExport&) {
    const bool wasLent = state.isLentToBatchExport();
    state.set(State::isLentToBatchExportKey, false);
    state.set(State::batchExportStillKey, nullptr);
    if (wasLent && state.filteredPlayer()->currentItem()) return VideoEffect::cancel(CancelID::batchExportRelease);
    if (!state.asset()) {
        // The file went, or lost what makes it a movie, after its import: no
        // player can be made, so nothing is loading; the user is told why.
        state.set(State::isLoadingKey, false);
        state.set(State::shouldPlayKey, false);
        state.set(State::alertKey, State::Alert(VideoAlert{localized("video.unreadable.title"),
                                                           localized("video.unreadable.message"),
                                                           localized("video.button.ok")}));
        return sendPanel(pa::onAppear{});
    }
    // Without its stills the panel's appearance makes them anew and grades the
    // new item only once the look thumbnails are in: the grade goes on at once.
    const bool stillsToMake = state.stillsReleasedForExport && !state.panelState().originalImage();
    rebuildPlayer(state);
    VideoEffect rebuilt = VideoEffect::merge(sendPanel(pa::onAppear{}), sendNow(va::videoEndedBinding{}),
                                             sendNow(va::mediaServicesWereResetBinding{}), qualityEffect(state));
    if (!stillsToMake) return rebuilt;
    return VideoEffect::merge(std::move(rebuilt), sendPanel(pa::filter{}));
}

VideoEffect handle(State& state, const va::prepareForBatchExport&) {
    state.set(State::shouldPlayKey, false);
    state.filteredPlayer()->pause();
    state.pauseDisplayLink();
    state.set(State::isLentToBatchExportKey, true);
    state.set(State::batchExportStillKey, batchExportStill(state));
    const auto clock = dependency<ClockKey>();
    return VideoEffect::run([clock](Send<Action> send, std::stop_token stop) {
               if (!clock->sleep(kBatchReleaseDelay, stop)) return;
               send(va::releaseForBatchExport{});
           })
        .cancellable(CancelID::batchExportRelease, true);
}

VideoEffect handle(State& state, const va::releaseForBatchExport&) {
    if (!state.isLentToBatchExport()) return VideoEffect::none();
    state.filteredPlayer()->replaceCurrentItem(nullptr);
    state.releaseRenderResources();
    return VideoEffect::none();
}

} // namespace tw::video_cases
