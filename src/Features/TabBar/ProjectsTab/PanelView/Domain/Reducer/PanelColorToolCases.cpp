#include "Features/TabBar/ProjectsTab/PanelView/Domain/Reducer/PanelColorToolCases.h"

#include "Features/TabBar/ProjectsTab/PanelView/Domain/Reducer/PanelCaseHelpers.h"
#include "Features/TabBar/ProjectsTab/PanelView/Domain/Reducer/PanelRenderEffects.h"

namespace tw::panel_cases {

namespace A = PanelActions;

PanelEffect handle(State& state, const A::colorCurvesChannelChanged& action) {
    state.set(State::selectedChannelKey, action.value);
    return PanelEffect::none();
}

PanelEffect handle(State& state, const A::hslBandChanged& action) {
    state.set(State::selectedHSLBandKey, action.value);
    return PanelEffect::none();
}

PanelEffect handle(State& state, const A::colorWheelBandChanged& action) {
    state.set(State::selectedColorWheelBandKey, action.value);
    return PanelEffect::none();
}

PanelEffect handle(State& state, const A::colorWheelChanged& action) {
    state.setSelectedColorWheel(action.hue, action.strength);
    setAppliedPresetId(state, std::nullopt);
    // A drag keeps only its latest render request alive; the wheel records no undo step.
    return panel_effects::renderRequest().cancellable(CancelID::colorWheels, true);
}

PanelEffect handle(State& state, const A::histogramUpdated& action) {
    state.applyHistogram(action.value);
    return PanelEffect::none();
}

PanelEffect handle(State& state, const A::restoreColorCurve&) {
    const CurveChannel channel = state.selectedChannel();
    state.modify(State::curvesKey, [channel](CurvePointsByChannel& curves) {
        curves[channel] = {CurvePoint(0, 0), CurvePoint(1, 1)};
    });
    state.commitHistory();
    return panel_effects::curveResetEffect();
}

PanelEffect handle(State& state, const A::colorCurvesPointStopDragging&) {
    state.commitHistory();
    return panel_effects::curveDragEndEffect();
}

} // namespace tw::panel_cases
