#include "Features/TabBar/ProjectsTab/PanelView/Domain/Reducer/PanelTrimCases.h"

#include "Features/TabBar/ProjectsTab/PanelView/Domain/Reducer/PanelAnalysisEffects.h"
#include "Features/TabBar/ProjectsTab/PanelView/Domain/Reducer/PanelStabilizationCases.h"
#include "Features/TabBar/ProjectsTab/PanelView/Domain/Reducer/PanelToolExits.h"

namespace tw::panel_cases {

namespace A = PanelActions;
using Action = PanelReducer::Action;
using CancelID = PanelReducer::CancelID;

namespace {

// Added to a handle before the next frame is looked up.
constexpr MediaTime kFrameProbe = MediaTime::make(1, 600000);
// Without a frame grid: the playhead sits this far before the end, and a nudge moves this far.
constexpr MediaTime kEndMargin = MediaTime::make(1, 60);
constexpr MediaTime kNudgeStep = MediaTime::make(1, 30);

struct ClipRange {
    MediaTime start;
    MediaTime end;
};

ClipRange clipRange(const State& state) {
    if (const auto& trim = state.trim()) return {trim->start, trim->end};
    return {MediaTime::zero, state.videoFileDuration()};
}

MediaTime startOf(const std::optional<TrimRange>& trim) { return trim ? trim->start : MediaTime::zero; }

// Where the playhead rests after `handle` moved: on the new start, or on the
// last frame before the new end.
void placePlayhead(State& state, TrimDragTarget handle) {
    const ClipRange range = clipRange(state);
    MediaTime time = range.start;
    if (handle == TrimDragTarget::end)
        time = state.frameSnapper ? state.frameSnapper->previousFrameStart(range.end) : range.end - kEndMargin;
    state.set(State::trimPlayheadKey, time.seconds());
}

// Stores a committed trim; when it changed: one undo step, and a new poster
// when the start moved, else a save.
PanelEffect commitTrim(State& state, TrimRange proposed, TrimDragTarget handle, bool placesPlayheadWhenUnchanged) {
    const std::optional<TrimRange> old = state.trim();
    const std::optional<TrimRange> trim = proposed.normalized(state.videoFileDuration());
    state.set(State::trimKey, trim);
    if (trim == old) {
        if (placesPlayheadWhenUnchanged) placePlayhead(state, handle);
        return PanelEffect::none();
    }
    placePlayhead(state, handle);
    PanelEffect revalidated = panel_steps::revalidateStabilization(state, true);
    state.commitHistory();
    const Action followUp = startOf(trim) != startOf(old) ? Action{A::refreshTrimPoster{}} : Action{A::save{}};
    return PanelEffect::merge(std::move(revalidated), PanelEffect::send(followUp));
}

MediaTime nudged(const State& state, MediaTime time, bool forward) {
    const auto& snapper = state.frameSnapper;
    if (forward) return snapper ? snapper->nextFrameStart(time + kFrameProbe) : time + kNudgeStep;
    return snapper ? snapper->previousFrameStart(time) : time - kNudgeStep;
}

} // namespace

PanelEffect handle(State& state, const A::trimToolTapped&) {
    if (!state.isVideo()) return PanelEffect::none();
    if (state.isTrimming()) return panel_steps::leaveTrim(state);
    PanelEffect leaving;
    if (state.isCropping()) leaving = panel_steps::leaveCrop(state);
    state.set(State::isTrimmingKey, true);
    return leaving;
}

PanelEffect handle(State& state, const A::exitTrim&) {
    if (!state.isTrimming()) return PanelEffect::none();
    return panel_steps::leaveTrim(state);
}

PanelEffect handle(State& state, const A::trimFileInfoLoaded& action) {
    state.set(State::videoFileDurationKey, action.duration);
    state.frameSnapper = action.snapper;
    if (const std::optional<TrimRange> old = state.trim()) {
        const std::optional<TrimRange> clamped = old->normalized(action.duration);
        if (clamped != old) {
            state.set(State::trimKey, clamped);
            // A correction for the file is no edit: undo must not bring the old trim back.
            if (state.committedSnapshot.trim == old) state.committedSnapshot.trim = clamped;
        }
    }
    const StabilizationStrength committed = state.committedSnapshot.stabilizationStrength;
    PanelEffect revalidated = panel_steps::revalidateStabilization(state, false);
    if (state.stabilization().strength == StabilizationStrength::off && committed != StabilizationStrength::off)
        state.committedSnapshot.stabilizationStrength = StabilizationStrength::off;
    return revalidated;
}

PanelEffect handle(State& state, const A::trimDragChanged& action) {
    if (!state.videoFileDuration().isNumeric()) return PanelEffect::none();
    if (action.value) {
        state.set(State::trimDraggingKey, action.value);
        if (*action.value == TrimDragTarget::playhead) return PanelEffect::none();
        const ClipRange range = clipRange(state);
        state.set(State::trimDraftKey, MediaTimeRange::fromStartEnd(range.start, range.end));
        return PanelEffect::none();
    }
    const std::optional<TrimDragTarget> dragged = state.trimDragging();
    state.set(State::trimDraggingKey, std::nullopt);
    const std::optional<MediaTimeRange> draft = state.trimDraft();
    if (!dragged || *dragged == TrimDragTarget::playhead || !draft) return PanelEffect::none();
    state.set(State::trimDraftKey, std::nullopt);
    MediaTime start = draft->start, end = draft->end();
    if (const auto& snapper = state.frameSnapper) {
        if (*dragged == TrimDragTarget::start) start = snapper->snap(start);
        else end = snapper->nextFrameStart(end - kFrameProbe);
    }
    return commitTrim(state, TrimRange{start, end}, *dragged, true);
}

PanelEffect handle(State& state, const A::trimHandleChanged& action) {
    const std::optional<MediaTimeRange> draft = state.trimDraft();
    const MediaTime duration = state.videoFileDuration();
    if (!draft || !duration.isNumeric()) return PanelEffect::none();
    const MediaTime draftStart = draft->start, draftEnd = draft->end();
    switch (action.target) {
    case TrimDragTarget::start: {
        const MediaTime start = MediaTime::maximum(
            MediaTime::minimum(action.time, draftEnd - TrimRange::minimumLength), MediaTime::zero);
        state.set(State::trimPlayheadKey, start.seconds());
        state.set(State::trimDraftKey, MediaTimeRange::fromStartEnd(start, draftEnd));
        break;
    }
    case TrimDragTarget::end: {
        const MediaTime end =
            MediaTime::minimum(MediaTime::maximum(action.time, draftStart + TrimRange::minimumLength), duration);
        state.set(State::trimPlayheadKey, end.seconds());
        state.set(State::trimDraftKey, MediaTimeRange::fromStartEnd(draftStart, end));
        break;
    }
    case TrimDragTarget::playhead: break;
    }
    return PanelEffect::none();
}

PanelEffect handle(State& state, const A::trimPlayheadScrubbed& action) {
    if (!state.videoFileDuration().isNumeric()) return PanelEffect::none();
    const ClipRange range = clipRange(state);
    const MediaTime upper = state.frameSnapper ? state.frameSnapper->previousFrameStart(range.end) : range.end;
    const MediaTime time = MediaTime::minimum(MediaTime::maximum(action.value, range.start), upper);
    state.set(State::trimPlayheadKey, time.seconds());
    return PanelEffect::none();
}

PanelEffect handle(State& state, const A::trimHandleNudged& action) {
    const MediaTime duration = state.videoFileDuration();
    if (!duration.isNumeric() || state.trimDragging() || action.target == TrimDragTarget::playhead)
        return PanelEffect::none();
    ClipRange range = clipRange(state);
    if (action.target == TrimDragTarget::start) range.start = nudged(state, range.start, action.forward);
    else range.end = nudged(state, range.end, action.forward);
    range.start = MediaTime::maximum(range.start, MediaTime::zero);
    range.end = MediaTime::minimum(range.end, duration);
    if (range.end - range.start < TrimRange::minimumLength) return PanelEffect::none();
    return commitTrim(state, TrimRange{range.start, range.end}, action.target, false);
}

PanelEffect handle(State& state, const A::refreshTrimPoster&) {
    if (!state.isVideo() || !state.asset()) return PanelEffect::none();
    return panel_effects::trimPoster(state.asset(), startOf(state.trim())).cancellable(CancelID::trimPoster, true);
}

PanelEffect handle(State& state, const A::trimPosterCreated& action) {
    state.modify(State::projectKey, [&](ProjectData& project) {
        project.originalImage = action.originalImage;
        project.resizedImage = action.resizedImage;
    });
    state.set(State::originalImageKey, action.originalImage);
    state.set(State::resizedImageKey, action.resizedImage);
    const PanelEffect save = panel_steps::sendSave();
    if (state.isTrimming()) {
        // The thumbnails are made again when trim mode ends.
        state.set(State::trimPreviewsStaleKey, true);
        return save;
    }
    auto previews = PanelEffect::send(Action{A::loadPreviews{state.filtersData(), Image::fromPixels(action.originalImage, true)}});
    return PanelEffect::merge(std::move(previews), save);
}

} // namespace tw::panel_cases
