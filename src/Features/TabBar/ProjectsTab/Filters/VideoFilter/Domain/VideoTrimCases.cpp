#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/Domain/VideoEditorClient.h"
#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/Domain/VideoReducerCases.h"

namespace tw::video_cases {

namespace {

namespace pa = PanelActions;

constexpr MediaTime kLastFrameOffset = MediaTime::make(1, kSeekTimescale);

bool sameTrim(const std::optional<TrimRange>& a, const std::optional<TrimRange>& b) {
    if (a.has_value() != b.has_value()) return false;
    return !a || *a == *b;
}

void setPlaybackLimits(PlayerItem& item, const std::optional<TrimRange>& trim) {
    // The media layer plays forwards only, so the forward end is the one limit there is.
    item.setForwardPlaybackEndTime(trim ? trim->end : MediaTime::invalid);
}

void seekToTrimPlayhead(State& state) {
    const MediaTime time = seekTime(state.panelState().trimPlayhead());
    state.chaseSeeker->seek(time);
    state.set(State::videoPositionKey, time.seconds());
}

void setTrimPlayhead(State& state, double seconds) {
    state.modify(State::panelStateKey,
                 [&](PanelReducerState& p) { p.set(PanelReducerState::trimPlayheadKey, seconds); });
}

VideoEffect trimToolTapped(State& state) {
    if (!state.panelState().isTrimming()) return VideoEffect::none();
    state.set(State::shouldPlayKey, false);
    state.haltPreview();
    if (const auto range = state.playableRange())
        setTrimPlayhead(state, clampToRange(seekTime(state.videoPosition()), *range).seconds());
    return VideoEffect::none();
}

VideoEffect trimDragChanged(State& state, const pa::trimDragChanged& drag) {
    if (!drag.value) {
        reconcileTrim(state);
        seekToTrimPlayhead(state);
        return VideoEffect::none();
    }
    state.set(State::shouldPlayKey, false);
    state.haltPreview();
    if (state.item()) state.item()->setForwardPlaybackEndTime(MediaTime::invalid);
    state.appliedTrimItem.reset();
    return VideoEffect::none();
}

VideoEffect trimHandleChanged(State& state, const pa::trimHandleChanged& change) {
    const auto& draft = state.panelState().trimDraft();
    if (!draft) return VideoEffect::none();
    const MediaTime target = change.target == TrimDragTarget::end ? draft->end() - kLastFrameOffset : draft->start;
    state.chaseSeeker->seek(target);
    state.set(State::videoPositionKey, target.seconds());
    return VideoEffect::none();
}

VideoEffect sliderReleased(State& state) {
    const MediaTime time = state.filteredPlayer()->currentTime();
    const auto asset = state.asset();
    const auto composition = state.panelState().filteredComposition();
    if (state.shouldPlay()) {
        state.filteredPlayer()->seekExactly(MediaTime::makeWithSeconds(state.videoPosition(), 600));
        state.filteredPlayer()->play();
        if (state.playerFrameObserver) state.playerFrameObserver->resume();
    }
    const auto client = dependency<VideoEditorClientKey>();
    return VideoEffect::run([client, asset, time, composition](Send<Action> send, std::stop_token) {
        if (asset) {
            if (auto still = client.captureFrame(*asset, time, composition))
                send(va::panel{pa::projectVideoPreviewUpdated{std::move(still)}});
        }
        send(va::panel{pa::save{}});
    });
}

VideoEffect curvesReleased(State& state) {
    if (state.shouldPlay()) state.resumePreview();
    return VideoEffect::none();
}

} // namespace

void reconcileTrim(State& state) {
    const auto& panel = state.panelState();
    if (panel.trimDragging()) return;
    const auto range = state.playableRange();
    if (!range) return;
    const auto trim = panel.trim();
    const auto item = state.item();
    if (sameTrim(trim, state.appliedTrim) && !state.appliedTrimItem.expired() && state.appliedTrimItem.lock() == item)
        return;
    state.appliedTrim = trim;
    state.appliedTrimItem = item;
    if (item) setPlaybackLimits(*item, trim);
    if (range->containsTime(seekTime(state.videoPosition()))) return;
    state.chaseSeeker->seek(range->start);
    state.set(State::videoPositionKey, range->start.seconds());
}

// The player draws a new composition only into frames it decodes from then
// on: a paused player would show the old grade until it played, so the frame
// under the playhead is decoded again. Not while the clip loads, whose own
// first seek is still landing.
void redrawPausedFrame(State& state) {
    if (!state.item() || state.isLoading() || state.filteredPlayer()->rate() != 0) return;
    state.chaseSeeker->seek(state.filteredPlayer()->currentTime());
}

VideoEffect handle(State& state, const va::panel& wrapped) {
    const PanelReducerAction& action = wrapped.action;
    if (is<pa::trimToolTapped>(action)) return trimToolTapped(state);
    if (const auto* drag = extract<pa::trimDragChanged>(action)) return trimDragChanged(state, *drag);
    if (const auto* change = extract<pa::trimHandleChanged>(action)) return trimHandleChanged(state, *change);
    if (is<pa::trimPlayheadScrubbed>(action)) {
        seekToTrimPlayhead(state);
        return VideoEffect::none();
    }
    if (is<pa::trimHandleNudged>(action)) {
        reconcileTrim(state);
        seekToTrimPlayhead(state);
        return VideoEffect::none();
    }
    if (const auto* slider = extract<pa::sliderFilterIntensityChanged>(action)) {
        if (!slider->editing) return sliderReleased(state);
        state.haltPreview();
        return VideoEffect::none();
    }
    if (is<pa::colorCurvesPointStartDragging>(action)) {
        state.haltPreview();
        return VideoEffect::none();
    }
    if (is<pa::colorCurvesPointStopDragging>(action)) return curvesReleased(state);
    if (is<pa::updateVideoHistogram>(action)) return updateVideoHistogram(state);
    if (is<pa::cropRendered>(action)) {
        redrawPausedFrame(state);
        return VideoEffect::none();
    }
    if (is<pa::playerShouldPlay>(action)) return playerShouldPlay(state);
    if (const auto* saved = extract<pa::saveProject>(action)) return sendNow(va::projectSaved{saved->value});
    if (const auto* error = extract<pa::showErrorAlert>(action))
        return sendNow(va::showError{FilterError::raw(error->title, error->message)});
    if (is<pa::presetSaved>(action) || is<pa::dismissSavePresetSheet>(action)) return presetSheetEnded(state);
    return VideoEffect::none();
}

} // namespace tw::video_cases
