// The two stabilisation steps the trim cases share.
#include "Features/TabBar/ProjectsTab/PanelView/Domain/Reducer/PanelStabilizationCases.h"

#include "Features/TabBar/ProjectsTab/PanelView/Domain/Reducer/PanelReducerSupport.h"
#include "Features/TabBar/ProjectsTab/PanelView/Domain/Reducer/PanelToolExits.h"

#include <vector>

namespace tw::panel_steps {

using State = PanelReducer::State;
using CancelID = PanelReducer::CancelID;

namespace {

MediaTimeRange clipRange(const State& state) {
    if (const auto& trim = state.trim()) return trim->timeRange();
    return MediaTimeRange::make(MediaTime::zero, state.videoFileDuration());
}

// Drops a running scan whose range no longer holds the clip; true when it did.
bool dropOutdatedScan(State& state, std::vector<PanelEffect>& effects) {
    const auto& scanned = state.stabilizationScanRange();
    if (!state.stabilizationProgress() || !scanned || !state.videoFileDuration().isNumeric()) return false;
    if (scanned->containsTimeRange(clipRange(state))) return false;
    state.set(State::stabilizationProgressKey, std::nullopt);
    state.set(State::stabilizationInterruptedKey, false);
    state.set(State::stabilizationScanRangeKey, std::nullopt);
    effects.push_back(PanelEffect::cancel(CancelID::stabilization));
    return true;
}

} // namespace

PanelEffect revalidateStabilization(State& state, bool showsTrimNotice) {
    std::vector<PanelEffect> effects;
    const bool dropped = dropOutdatedScan(state, effects);
    state.set(State::isStabilizationAnalysisStaleKey, isAnalysisOutsideTrimRange(state));
    const bool switchOff = state.isStabilizationAnalysisStale() && state.stabilization().strength != StabilizationStrength::off;
    if (switchOff) {
        state.modify(State::stabilizationKey, [](StabilizationState& s) { s.strength = StabilizationStrength::off; });
        state.set(State::originalCompositionKey, nullptr);
        effects.push_back(render(CancelID::effectsFilter));
    }
    if ((switchOff || dropped) && showsTrimNotice) state.set(State::showsStabilizationTrimNoticeKey, true);
    return PanelEffect::merge(std::move(effects));
}

PanelEffect applyStabilizationChange(State& state) {
    state.commitHistory();
    state.set(State::originalCompositionKey, nullptr);
    return PanelEffect::merge(sendSave(), render(CancelID::effectsFilter));
}

} // namespace tw::panel_steps
