#include "Features/TabBar/ProjectsTab/PanelView/View/Color/PanelWindowClass.h"

#include "UI/WindowLayout.h"

#include <QWidget>

namespace tw {

bool isInRegularTabletWindow(const QWidget* view, const PlatformTraits& traits) {
    const QWidget* window = view->window();
    return windowLayoutClass(traits, window->size()) == WindowLayoutClass::tabletRegular;
}

} // namespace tw
