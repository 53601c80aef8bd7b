// Undo, redo and restoring a snapshot.
#include "Features/TabBar/ProjectsTab/PanelView/Domain/Reducer/PanelCaseHelpers.h"
#include "Features/TabBar/ProjectsTab/PanelView/Domain/Reducer/PanelEffectParameters.h"
#include "Features/TabBar/ProjectsTab/PanelView/Domain/Reducer/PanelPresetCases.h"
#include "Features/TabBar/ProjectsTab/PanelView/Domain/Reducer/PanelStabilizationCases.h"

namespace tw::panel_cases {

namespace A = PanelActions;

namespace {

// A history handed in from elsewhere may be longer than the panel keeps.
template <class Key>
void trimToLimit(State& state, Key key) {
    const std::size_t size = (Key::read(state)).size();
    if (size <= State::kMaximumUndoSteps) return;
    state.modify(key, [](std::vector<EditSnapshot>& stack) {
        stack.erase(stack.begin(), stack.end() - static_cast<std::ptrdiff_t>(State::kMaximumUndoSteps));
    });
}

MediaTime trimStart(const std::optional<TrimRange>& trim) { return trim ? trim->start : MediaTime::zero; }

} // namespace

PanelEffect handle(State& state, const A::undoButtonTapped&) {
    auto step = state.takeUndoStep();
    if (!step) return PanelEffect::none();
    trimToLimit(state, State::redoStackKey);
    return sendCase(A::restore{std::move(*step)});
}

PanelEffect handle(State& state, const A::redoButtonTapped&) {
    auto step = state.takeRedoStep();
    if (!step) return PanelEffect::none();
    trimToLimit(state, State::undoStackKey);
    return sendCase(A::restore{std::move(*step)});
}

PanelEffect handle(State& state, const A::restore& action) {
    const EditSnapshot& snapshot = action.value;
    const bool cropChanged = state.crop() != snapshot.crop;
    const StabilizationState& settings = state.stabilization();
    const bool stabilizationChanged =
        settings.strength != snapshot.stabilizationStrength || settings.lockCamera != snapshot.stabilizationLock;
    const bool trimStartChanged = trimStart(state.trim()) != trimStart(snapshot.trim);

    state.applySnapshot(snapshot);
    state.lutLoader->intensity = snapshot.selectedFilterIntensity;
    if (cropChanged || stabilizationChanged) state.set(State::originalCompositionKey, nullptr);
    state.set(State::trimDraftKey, std::nullopt);
    state.set(State::trimDraggingKey, std::nullopt);
    if (state.activeMaskID() && !state.activeMaskIndex()) {
        state.set(State::activeMaskIDKey, std::nullopt);
        state.set(State::isMaskShapingSelectedKey, false);
        state.set(State::isBrushSubtractingKey, false);
    }
    setAppliedPresetId(state, snapshot.appliedPresetId);
    loadEffectParameters(state, state.selectedEditOption());
    if (const auto mask = state.activeMask()) {
        state.set(State::selectedEditIntensityKey, maskLocalValue(*mask, state.selectedEditOption()));
        refitBrushSizeToActiveMask(state);
    } else {
        syncSelectedIntensities(state);
    }
    state.committedSnapshot = snapshot;
    PanelEffect stabilizationCheck = panel_steps::revalidateStabilization(state, false);
    state.set(State::shouldSaveAfterFilterKey, true);
    return PanelEffect::merge(std::move(stabilizationCheck), sendCase(A::save{}), sendCase(A::filter{}),
                              trimStartChanged ? sendCase(A::refreshTrimPoster{}) : PanelEffect::none());
}

} // namespace tw::panel_cases
