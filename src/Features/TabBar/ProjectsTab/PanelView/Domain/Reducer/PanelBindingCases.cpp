#include "Features/TabBar/ProjectsTab/PanelView/Domain/Reducer/PanelBindingCases.h"

#include "Features/TabBar/ProjectsTab/PanelView/Domain/Reducer/PanelCaseHelpers.h"
#include "Features/TabBar/ProjectsTab/PanelView/Domain/Reducer/PanelEffectParameters.h"
#include "Features/TabBar/ProjectsTab/PanelView/Domain/Reducer/PanelMaskCases.h"
#include "Features/TabBar/ProjectsTab/PanelView/Domain/Reducer/PanelMediaCases.h"
#include "Features/TabBar/ProjectsTab/PanelView/Domain/Reducer/PanelRenderEffects.h"
#include "Features/TabBar/ProjectsTab/PanelView/Domain/Reducer/PanelToolExits.h"
#include "Platform/Architecture/BindingReducer.h"
#include "Rendering/MaskOptions.h"
#include "UI/Core/ImageHistogram.h"

#include <algorithm>

namespace tw::panel_cases {

namespace A = PanelActions;
using Binding = A::binding;

namespace {

PanelEffect render(CancelID id) { return panel_effects::renderRequest().cancellable(id, true); }

PanelEffect writeEffectParameter(State& state, float value, float EditCollection::*parameter) {
    const EditOption selected = state.selectedEditOption();
    state.modify(State::editCollectionKey, [&](std::vector<EditCollection>& edits) {
        setEffectParameter(edits, value, parameter, selected);
    });
    return render(CancelID::effectsFilter);
}

PanelEffect bindVignetteRadius(State& state) {
    const float size = static_cast<float>(state.vignetteRadius() / 100.0);
    state.modify(State::editCollectionKey, [size](std::vector<EditCollection>& edits) {
        const auto found = std::find_if(edits.begin(), edits.end(), [](const auto& e) { return e.option == EditOption::vignette; });
        if (found != edits.end()) found->size = size;
    });
    return render(CancelID::effectsFilter);
}

PanelEffect bindBaseLog(State& state) {
    setSourceConversion(state, state.currentBaseLog());
    state.set(State::originalCompositionKey, nullptr);
    state.commitHistory();
    state.set(State::shouldSaveAfterFilterKey, true);
    return render(CancelID::baseLogFilter);
}

// Crop or trim is left before another mode or tool is taken; the binding then
// comes round again with that tool closed.
std::optional<PanelEffect> leaveGeometryToolFirst(State& state, const Binding& binding) {
    if (state.isCropping()) return PanelEffect::merge(panel_steps::leaveCrop(state), sendCase(binding));
    if (state.isTrimming()) return PanelEffect::merge(panel_steps::leaveTrim(state), sendCase(binding));
    return std::nullopt;
}

PanelEffect bindEditingMode(State& state, const Binding& binding) {
    state.set(State::isStabilizingKey, false);
    if (auto leaving = leaveGeometryToolFirst(state, binding)) return std::move(*leaving);
    if (state.editingMode() != EditingMode::edit && state.activeMaskID())
        return handle(state, A::selectMask{std::nullopt});
    return PanelEffect::none();
}

PanelEffect bindFilterIntensity(State& state) {
    state.lutLoader->intensity = state.selectedFilterIntensity();
    setAppliedPresetId(state, std::nullopt);
    return render(CancelID::filterIntensity);
}

PanelEffect bindEditIntensity(State& state) {
    const double value = state.selectedEditIntensity();
    const EditOption option = state.selectedEditOption();
    if (const auto index = state.activeMaskIndex()) {
        const auto field = localAdjustmentField(option);
        if (!field) return PanelEffect::none();
        state.modify(State::masksKey, [&](std::vector<Mask>& masks) { masks[*index].adjustments.setValue(value, *field); });
        return render(CancelID::masks);
    }
    state.modify(State::editCollectionKey, [&](std::vector<EditCollection>& edits) {
        const auto found = std::find_if(edits.begin(), edits.end(), [option](const auto& e) { return e.option == option; });
        if (found != edits.end()) found->intensity = value;
    });
    setAppliedPresetId(state, std::nullopt);
    return panel_effects::renderRequest();
}

PanelEffect bindCompensationIntensity(State& state) {
    const EditOption selected = state.selectedEditOption();
    const std::optional<EditOption> companion = selected == EditOption::exposure      ? EditOption::exposureComp
                                                : selected == EditOption::temperature ? EditOption::temperatureComp
                                                                                      : std::optional<EditOption>{};
    if (companion) {
        const double value = state.selectedCompEditIntensity();
        state.modify(State::editCollectionKey, [&](std::vector<EditCollection>& edits) {
            const auto found = std::find_if(edits.begin(), edits.end(), [&](const auto& e) { return e.option == *companion; });
            if (found != edits.end()) found->intensity = value;
        });
    }
    setAppliedPresetId(state, std::nullopt);
    return render(CancelID::filterIntensity);
}

PanelEffect bindEditOption(State& state, const Binding& binding) {
    state.set(State::isStabilizingKey, false);
    if (auto leaving = leaveGeometryToolFirst(state, binding)) return std::move(*leaving);
    const EditOption option = state.selectedEditOption();
    if (state.editingMode() == EditingMode::effects && isEffectOption(option))
        state.set(State::lastSelectedComplexEffectKey, option);
    else if (state.editingMode() == EditingMode::edit && !isEffectOption(option))
        state.set(State::lastSelectedRegularEffectKey, option);
    state.set(State::isMaskShapingSelectedKey, false);
    if (const auto mask = state.activeMask())
        state.set(State::selectedEditIntensityKey, maskLocalValue(*mask, option));
    else
        syncSelectedIntensities(state);
    if (option != EditOption::colorCurves) return PanelEffect::none();
    if (state.project().type.isVideo()) return sendCase(A::updateVideoHistogram{});
    if (state.currentFilteredPreview)
        if (auto measured = histogram(*state.currentFilteredPreview, state.lutLoader->sharedContext()))
            state.set(State::colorHistogramKey, std::move(measured));
    return PanelEffect::none();
}

PanelEffect gradeChanged(State& state, CancelID id) {
    setAppliedPresetId(state, std::nullopt);
    return render(id);
}

} // namespace

PanelEffect handle(State& state, const Binding& binding) {
    BindingReducer<State, PanelReducer::Action>{}.reduce(state, PanelReducer::Action{binding});

    if (binding.is(State::directionKey))
        return writeEffectParameter(state, static_cast<float>(state.direction()), &EditCollection::direction);
    if (binding.is(State::glowKey))
        return writeEffectParameter(state, storedEffectGlow(state.selectedEditOption(), state.glow()), &EditCollection::glow);
    if (binding.is(State::thresholdKey))
        return writeEffectParameter(state, static_cast<float>(state.threshold()), &EditCollection::threshold);
    if (binding.is(State::vignetteRadiusKey)) return bindVignetteRadius(state);
    if (binding.is(State::sizeKey)) return writeEffectParameter(state, static_cast<float>(state.size()), &EditCollection::size);
    if (binding.is(State::currentBaseLogKey)) return bindBaseLog(state);
    if (binding.is(State::editingModeKey)) return bindEditingMode(state, binding);
    if (binding.is(State::selectedFilterIntensityKey)) return bindFilterIntensity(state);
    if (binding.is(State::selectedEditIntensityKey)) return bindEditIntensity(state);
    if (binding.is(State::selectedCompEditIntensityKey)) return bindCompensationIntensity(state);
    if (binding.is(State::selectedEditOptionKey)) return bindEditOption(state, binding);
    if (binding.is(State::SelectedHSLHueKey{}) || binding.is(State::SelectedHSLSaturationKey{}) ||
        binding.is(State::SelectedHSLLuminanceKey{}))
        return gradeChanged(state, CancelID::hsl);
    if (binding.is(State::SelectedColorWheelLuminanceKey{})) return gradeChanged(state, CancelID::colorWheels);
    if (binding.is(State::curvesKey)) return gradeChanged(state, CancelID::colorCurves);
    if (binding.is(State::ActiveMaskInvertKey{}) || binding.is(State::ActiveMaskIsEnabledKey{}) ||
        binding.is(State::ActiveMaskFeatherPercentKey{}))
        return state.activeMask() ? render(CancelID::masks) : PanelEffect::none();
    return PanelEffect::none();
}

} // namespace tw::panel_cases
