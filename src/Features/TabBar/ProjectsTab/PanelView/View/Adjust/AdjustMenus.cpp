#include "Features/TabBar/ProjectsTab/PanelView/View/Adjust/AdjustMenus.h"

namespace tw {

namespace A = PanelActions;
using State = PanelReducerState;

std::vector<SourceMenuRow> sourceMenuRows(CurrentBaseLog current) {
    std::vector<SourceMenuRow> rows;
    for (CurrentBaseLog profile : allCurrentBaseLogs()) rows.push_back({profile, title(profile), profile == current});
    return rows;
}

std::vector<MaskMenuRow> maskMenuRows(const State& state) {
    const auto mask = state.activeMask();
    std::vector<MaskMenuRow> rows;
    if (!mask || mask->isEnabled)
        rows.push_back({"edit.mask.disable_mask", "eye.slash", false, false, ImpactFeedbackStyle::light,
                        A::binding::set(State::ActiveMaskIsEnabledKey{}, false)});
    else
        rows.push_back({"edit.mask.enable_mask", "eye", false, false, ImpactFeedbackStyle::light,
                        A::binding::set(State::ActiveMaskIsEnabledKey{}, true)});
    if (mask && mask->isBrush()) {
        const bool on = state.isBrushSubtracting();
        rows.push_back({"edit.mask.subtract_brush", "eraser", on, false, ImpactFeedbackStyle::light,
                        A::setBrushSubtracting{!on}});
    } else {
        const bool on = state.isMaskRegionVisible();
        rows.push_back({"edit.mask.show_region", "circle.dotted", on, false, ImpactFeedbackStyle::light,
                        A::setMaskRegionVisible{!on}});
    }
    rows.push_back({"edit.mask.duplicate_mask", "plus.square.on.square", false, false, ImpactFeedbackStyle::light,
                    A::duplicateActiveMask{}});
    rows.push_back({"edit.mask.delete_mask", "trash", false, true, ImpactFeedbackStyle::medium, A::deleteActiveMask{}});
    return rows;
}

std::vector<MaskMenuRow> addMaskMenuRows() {
    static constexpr const char* keys[] = {"edit.mask.shape.rectangle", "edit.mask.shape.circle",
                                           "edit.mask.shape.linear"};
    static constexpr const char* symbols[] = {"rectangle", "circle", "rectangle.lefthalf.filled"};
    std::vector<MaskMenuRow> rows;
    for (std::size_t i = 0; i < allMaskShapes.size(); ++i)
        rows.push_back({keys[i], symbols[i], false, false, ImpactFeedbackStyle::light, A::addMask{allMaskShapes[i]}});
    rows.push_back({"edit.mask.draw_shape", "paintbrush.pointed", false, false, ImpactFeedbackStyle::light,
                    A::addBrushMask{}});
    return rows;
}

std::string maskSymbolName(const Mask& mask) {
    if (mask.isBrush()) return "paintbrush.pointed";
    switch (mask.geometry()->shape) {
    case MaskShape::rectangle: return "rectangle";
    case MaskShape::radial: return "circle";
    case MaskShape::linear: return "rectangle.lefthalf.filled";
    }
    return "rectangle";
}

} // namespace tw
