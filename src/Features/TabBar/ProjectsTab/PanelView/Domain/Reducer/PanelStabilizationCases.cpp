#include "Features/TabBar/ProjectsTab/PanelView/Domain/Reducer/PanelStabilizationCases.h"

#include "Features/TabBar/ProjectsTab/PanelView/Domain/Reducer/PanelAnalysisEffects.h"
#include "Features/TabBar/ProjectsTab/PanelView/Domain/Reducer/PanelToolExits.h"

namespace tw::panel_cases {

namespace A = PanelActions;
using Action = PanelReducer::Action;
using CancelID = PanelReducer::CancelID;

namespace {

template <class Change>
void changeStabilization(State& state, Change&& change) {
    state.modify(State::stabilizationKey, std::forward<Change>(change));
}

// The player item's asset when it has one, else the state's own.
std::shared_ptr<const Asset> analysisAsset(const State& state) {
    if (const auto& item = state.item()) return std::make_shared<const Asset>(item->asset());
    return state.asset();
}

} // namespace

PanelEffect handle(State& state, const A::stabilizeToolTapped&) {
    if (!state.isVideo() || state.hasActiveMask()) return PanelEffect::none();
    if (state.isStabilizing()) {
        state.set(State::isStabilizingKey, false);
        return PanelEffect::none();
    }
    PanelEffect leaving;
    if (state.isCropping()) leaving = panel_steps::leaveCrop(state);
    state.set(State::isStabilizingKey, true);
    return leaving;
}

PanelEffect handle(State& state, const A::exitStabilize&) {
    state.set(State::isStabilizingKey, false);
    return PanelEffect::none();
}

PanelEffect handle(State& state, const A::stabilizeAnalyzeTapped&) {
    if (!state.isVideo() || state.stabilizationProgress()) return PanelEffect::none();
    auto asset = analysisAsset(state);
    if (!asset) return PanelEffect::none();
    state.set(State::stabilizationProgressKey, 0.0);
    state.set(State::stabilizationFailedKey, false);
    std::optional<MediaTimeRange> range;
    if (const auto& trim = state.trim()) range = trim->timeRange();
    state.set(State::stabilizationScanRangeKey, range);
    return panel_effects::stabilizationAnalysis(std::move(asset), range).cancellable(CancelID::stabilization, true);
}

PanelEffect handle(State& state, const A::stabilizeCancelTapped&) {
    state.set(State::stabilizationProgressKey, std::nullopt);
    state.set(State::stabilizationInterruptedKey, false);
    state.set(State::stabilizationScanRangeKey, std::nullopt);
    return PanelEffect::cancel(CancelID::stabilization);
}

PanelEffect handle(State& state, const A::stabilizeInterrupted&) {
    if (!state.stabilizationProgress()) return PanelEffect::none();
    state.interruptStabilization();
    return PanelEffect::cancel(CancelID::stabilization);
}

PanelEffect handle(State& state, const A::stabilizeResumeIfInterrupted&) {
    if (!state.stabilizationInterrupted()) return PanelEffect::none();
    state.set(State::stabilizationInterruptedKey, false);
    return PanelEffect::send(Action{A::stabilizeAnalyzeTapped{}});
}

PanelEffect handle(State& state, const A::stabilizeProgress& action) {
    state.recordStabilizationProgress(action.value);
    return PanelEffect::none();
}

PanelEffect handle(State& state, const A::stabilizeAnalysisFinished& action) {
    state.set(State::stabilizationProgressKey, std::nullopt);
    state.set(State::stabilizationScanRangeKey, std::nullopt);
    changeStabilization(state, [&](StabilizationState& s) {
        s.analysis = action.value;
        if (s.strength == StabilizationStrength::off) s.strength = StabilizationStrength::recommended;
    });
    PanelEffect revalidated = panel_steps::revalidateStabilization(state, true);
    PanelEffect applied = panel_steps::applyStabilizationChange(state);
    return PanelEffect::merge(std::move(revalidated), std::move(applied));
}

PanelEffect handle(State& state, const A::stabilizeAnalysisFailed&) {
    state.set(State::stabilizationProgressKey, std::nullopt);
    state.set(State::stabilizationFailedKey, true);
    return PanelEffect::none();
}

PanelEffect handle(State& state, const A::stabilizeStrengthSelected& action) {
    if (action.value == state.stabilization().strength) return PanelEffect::none();
    changeStabilization(state, [&](StabilizationState& s) { s.strength = action.value; });
    if (action.value == StabilizationStrength::off) return panel_steps::applyStabilizationChange(state);
    if (!state.stabilization().analysis || state.isStabilizationAnalysisStale()) {
        changeStabilization(state, [](StabilizationState& s) { s.analysis = nullptr; });
        state.set(State::isStabilizationAnalysisStaleKey, false);
        state.commitHistory();
        // The render follows when the new analysis arrives.
        return PanelEffect::merge(panel_steps::sendSave(), PanelEffect::send(Action{A::stabilizeAnalyzeTapped{}}));
    }
    return panel_steps::applyStabilizationChange(state);
}

PanelEffect handle(State& state, const A::stabilizeLockToggled&) {
    const StabilizationState& settings = state.stabilization();
    if (!settings.analysis || state.isStabilizationAnalysisStale() || settings.strength == StabilizationStrength::off)
        return PanelEffect::none();
    state.toggleStabilizationLock();
    return panel_steps::applyStabilizationChange(state);
}

} // namespace tw::panel_cases
