#include "Features/TabBar/ProjectsTab/PanelView/View/Adjust/AdjustRows.h"

#include "Rendering/MaskOptions.h"

#include <algorithm>
#include <array>

namespace tw {

namespace {

constexpr std::array kPanelOptions{
    EditOption::source,   EditOption::exposure,  EditOption::shadow,   EditOption::highlight,   EditOption::whites,
    EditOption::blacks,   EditOption::temperature, EditOption::tint,   EditOption::contrast,    EditOption::hue,
    EditOption::hsl,      EditOption::vibrance,  EditOption::saturation, EditOption::sharpen,   EditOption::vignette,
    EditOption::colorWheels, EditOption::colorCurves,
};

AdjustRowPlan maskRows() {
    AdjustRowPlan plan;
    for (EditOption option : maskOptions()) plan.rows.push_back({AdjustRowItem::of(option)});
    plan.rows.push_back({AdjustRowItem::maskTool()});
    return plan;
}

} // namespace

bool isAdjustPanelOption(EditOption option) {
    return std::find(kPanelOptions.begin(), kPanelOptions.end(), option) != kPanelOptions.end();
}

AdjustRowPlan planOptionRows(const PanelReducerState& state, bool gridMode) {
    if (state.hasActiveMask()) return maskRows();
    AdjustRowPlan plan;
    bool hasSource = false;
    for (const EditCollection& entry : state.editCollection()) {
        if (!isAdjustPanelOption(entry.option)) continue;
        const bool isSource = entry.option == EditOption::source;
        hasSource = hasSource || isSource;
        if (gridMode && isSource) continue;
        plan.rows.push_back({AdjustRowItem::of(entry.option), !gridMode && isSource});
    }
    plan.rows.push_back({AdjustRowItem::maskTool(), !gridMode});
    if (state.isVideo()) {
        plan.rows.push_back({AdjustRowItem::trimTool()});
        plan.rows.push_back({AdjustRowItem::stabilizeTool()});
    }
    plan.rows.push_back({AdjustRowItem::cropTool()});
    plan.showsGridSourceRow = gridMode && hasSource;
    return plan;
}

AdjustRowTint rowTint(const PanelReducerState& state, const AdjustRowItem& item) {
    const auto lit = [](bool on) { return on ? AdjustRowTint::white : AdjustRowTint::inactive; };
    switch (item.kind) {
    case AdjustRowItem::Kind::trimTool: return lit(state.isTrimming());
    case AdjustRowItem::Kind::stabilizeTool: return lit(state.isStabilizing());
    case AdjustRowItem::Kind::cropTool: return lit(state.isCropping());
    case AdjustRowItem::Kind::maskTool:
        if (!state.hasActiveMask()) return AdjustRowTint::inactive;
        return state.isMaskShapingSelected() ? AdjustRowTint::white : AdjustRowTint::dimmedWhite;
    case AdjustRowItem::Kind::option:
        return lit(state.selectedEditOption() == item.option && !state.isMaskShapingSelected() &&
                   !state.isCropping() && !state.isTrimming() && !state.isStabilizing());
    }
    return AdjustRowTint::inactive;
}

bool rowItemIsModified(const PanelReducerState& state, const AdjustRowItem& item) {
    switch (item.kind) {
    case AdjustRowItem::Kind::trimTool: return state.trim().has_value();
    case AdjustRowItem::Kind::stabilizeTool: return state.stabilization().isActive();
    case AdjustRowItem::Kind::cropTool: return !state.crop().isIdentity();
    case AdjustRowItem::Kind::maskTool: return !state.masks().empty();
    case AdjustRowItem::Kind::option:
        if (state.hasActiveMask()) {
            const auto mask = state.activeMask();
            return mask && localAdjustmentField(item.option) && value(mask->adjustments, item.option) != 0;
        }
        return optionIsModified(state, item.option);
    }
    return false;
}

bool optionIsModified(const PanelReducerState& state, EditOption option) {
    switch (option) {
    case EditOption::exposure:
        return optionValueIsModified(state, option) || optionValueIsModified(state, EditOption::exposureComp);
    case EditOption::temperature:
        return optionValueIsModified(state, option) || optionValueIsModified(state, EditOption::temperatureComp);
    case EditOption::vignette: return optionValueIsModified(state, option) || state.vignetteRadius() != 50;
    case EditOption::colorCurves: return state.curves() != defaultCurves();
    case EditOption::hsl: return !(state.hslAdjustments() == HSLAdjustments::neutral());
    case EditOption::colorWheels: return !state.colorWheels().isNeutral();
    case EditOption::source:
    case EditOption::exposureComp:
    case EditOption::temperatureComp:
    case EditOption::bloom:
    case EditOption::grain:
    case EditOption::halation:
    case EditOption::glitch:
    case EditOption::scratch:
    case EditOption::motion: return false;
    default: return optionValueIsModified(state, option);
    }
}

bool optionValueIsModified(const PanelReducerState& state, EditOption option) {
    const auto entry = EditCollection::entry(option, state.editCollection());
    if (!entry) return false;
    return entry->intensity != displayValue(option, defaultValue(option));
}

} // namespace tw
