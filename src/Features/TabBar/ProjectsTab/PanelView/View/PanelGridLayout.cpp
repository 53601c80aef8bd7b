#include "Features/TabBar/ProjectsTab/PanelView/View/PanelGridLayout.h"

#include <QWidget>

namespace tw {

bool prefersPanelGridLayout(const PanelGridInputs& inputs) {
    if (!(inputs.width > 0 && inputs.width < 500)) return false;
    if (inputs.layoutClass == WindowLayoutClass::tabletRegular) return true;
    return inputs.bothSizeClassesRegular && inputs.verticalBarEdge;
}

PanelGridInputs panelGridInputs(const QWidget* panel, const PlatformTraits& traits, bool verticalBarEdge) {
    const QWidget* top = panel->window();
    const QSize windowSize = top ? top->size() : panel->size();
    return PanelGridInputs{
        .width = static_cast<double>(panel->width()),
        .layoutClass = windowLayoutClass(traits, windowSize),
        .bothSizeClassesRegular = horizontalSizeClass(windowSize.width()) == SizeClass::regular &&
                                  verticalSizeClass(windowSize.height()) == SizeClass::regular,
        .verticalBarEdge = verticalBarEdge,
    };
}

} // namespace tw
