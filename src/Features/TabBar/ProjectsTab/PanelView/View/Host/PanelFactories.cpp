#include "Features/TabBar/ProjectsTab/PanelView/View/Host/PanelFactories.h"

namespace tw {

PanelFactory& PanelFactories::operator[](EditingMode mode) {
    switch (mode) {
    case EditingMode::filters: return filters;
    case EditingMode::edit: return edit;
    case EditingMode::effects: return effects;
    }
    return filters;
}

const PanelFactory& PanelFactories::operator[](EditingMode mode) const {
    return const_cast<PanelFactories&>(*this)[mode];
}

PanelFactories& PanelFactories::registered() {
    static PanelFactories factories;
    return factories;
}

} // namespace tw
