#include "Features/TabBar/ProjectsTab/PanelView/View/Adjust/AdjustOptionControls.h"

#include <cstdio>

namespace tw {

namespace {

bool isLogFootage(const PanelReducerState& state) { return state.currentBaseLog() != CurrentBaseLog::regular; }

bool activeMaskIsBrush(const PanelReducerState& state) {
    const auto mask = state.activeMask();
    return mask && mask->isBrush();
}

void applyOptionRow(AdjustOptionControls& c, const PanelReducerState& state, EditOption option) {
    const bool masked = state.hasActiveMask();
    c.titleKey = std::string(localizationKey(option));
    if (option == EditOption::temperature) c.compTitleKey = "edit.option.log-temp";
    else if (option == EditOption::exposure) c.compTitleKey = "edit.option.log-exposure";
    if ((option == EditOption::exposure || option == EditOption::temperature) && isLogFootage(state)) {
        c.compBidirectionalShown = !masked;
    } else if (option == EditOption::vignette && !masked) {
        c.compTitleKey = "edit.option.vignette_radius";
        c.compUnidirectionalShown = true;
    }
    const bool isSource = option == EditOption::source;
    c.valueShown = !isSource;
    c.sliderContainerShown = !isSource;
    c.sourceButtonShown = isSource;
}

} // namespace

AdjustOptionControls optionControls(const PanelReducerState& state, EditOption option, bool gridApplied) {
    AdjustOptionControls c;
    // The clip's own tools take the panel: crop and stabilise show their
    // panels, trim its band under the player; no option slider stays behind.
    const bool geometryOpen = state.isCropping() || state.isStabilizing() || state.isTrimming();
    const bool masked = state.hasActiveMask();
    c.cropShown = state.isCropping();
    c.stabilizeShown = state.isStabilizing();
    const bool subPanelAllowed = !geometryOpen && !masked;
    c.curvesShown = subPanelAllowed && option == EditOption::colorCurves;
    c.hslShown = subPanelAllowed && option == EditOption::hsl;
    c.colorWheelsShown = subPanelAllowed && option == EditOption::colorWheels;
    const bool gridSource = gridApplied && option == EditOption::source && !masked;
    c.centerShown = !(c.curvesShown || c.hslShown || c.colorWheelsShown || geometryOpen || gridSource);
    if (!c.centerShown) return c;
    if (state.isMaskShapingSelected()) {
        c.titleKey = "edit.mask.feather";
        c.compTitleKey = "edit.mask.brush_size";
        c.compUnidirectionalShown = activeMaskIsBrush(state);
        return c;
    }
    applyOptionRow(c, state, option);
    return c;
}

SliderResponse mainSliderResponse(EditOption option) {
    switch (option) {
    case EditOption::shadow:
    case EditOption::temperature:
    case EditOption::tint:
    case EditOption::contrast:
    case EditOption::hue:
    case EditOption::vibrance:
    case EditOption::saturation:
    case EditOption::highlight:
    case EditOption::whites:
    case EditOption::blacks: return SliderResponse::centerWeighted(0.35);
    case EditOption::sharpen:
    case EditOption::vignette: return SliderResponse::centerWeighted(0.5);
    default: return SliderResponse::linear();
    }
}

AdjustSliderValues sliderValues(const PanelReducerState& state) {
    AdjustSliderValues v;
    if (state.isMaskShapingSelected()) {
        const double feather = state.activeMaskFeatherPercent();
        v.unidirectional = {0, 100, SliderResponse::linear(), feather};
        v.compUnidirectional = {0, 100, SliderResponse::linear(), state.brushSize()};
        v.valueText = wholeNumberText(feather);
        v.compValueText = wholeNumberText(state.brushSize());
        return v;
    }
    const SliderRange range = state.sliderRange();
    const EditOption option = state.selectedEditOption();
    const double intensity = state.selectedEditIntensity();
    const bool logComp = option == EditOption::exposure || option == EditOption::temperature;
    v.unidirectional = {range.lower, range.upper, SliderResponse::linear(), intensity};
    v.bidirectional = AdjustSliderSetting{range.lower, range.upper, mainSliderResponse(option), intensity};
    v.compBidirectional = AdjustSliderSetting{logComp ? -100.0 : 1.0, 100, SliderResponse::linear(),
                                              state.selectedCompEditIntensity()};
    v.compUnidirectional = {0, 100, SliderResponse::linear(), state.vignetteRadius()};
    v.bidirectionalShown = range.lower < 0;
    v.valueText = wholeNumberText(intensity);
    v.compValueText = wholeNumberText(option == EditOption::vignette ? state.vignetteRadius()
                                                                      : state.selectedCompEditIntensity());
    return v;
}

double compHeaderSpacing(const PanelReducerState& state, bool compBidirectionalShown) {
    const EditOption option = state.selectedEditOption();
    const bool logOption = option == EditOption::exposure || option == EditOption::temperature;
    return !state.hasActiveMask() && !state.masks().empty() && logOption && compBidirectionalShown
               ? masterCompSliderExtraSpacing
               : 0.0;
}

double featherDefaultPercent(const std::optional<Mask>& mask) {
    if (!mask) return 0;
    float feather = 0.06f;
    if (mask->isBrush()) feather = 0.03f;
    else if (const auto geometry = mask->geometry(); geometry && geometry->shape == MaskShape::linear) feather = 0.2f;
    return static_cast<double>(feather / 0.7f) * 100.0;
}

double mainSliderDefault(const PanelReducerState& state, bool unidirectional) {
    if (unidirectional && state.isMaskShapingSelected()) return featherDefaultPercent(state.activeMask());
    const EditOption option = state.selectedEditOption();
    return displayValue(option, defaultValue(option));
}

bool compEditsBrushSize(const PanelReducerState& state) {
    return state.isMaskShapingSelected() && activeMaskIsBrush(state);
}

double compUnidirectionalDefault(const PanelReducerState& state) { return compEditsBrushSize(state) ? 30 : 50; }

std::string wholeNumberText(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.0f", value);
    return text;
}

} // namespace tw
