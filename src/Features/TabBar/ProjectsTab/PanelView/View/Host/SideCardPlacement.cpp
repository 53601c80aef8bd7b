#include "Features/TabBar/ProjectsTab/PanelView/View/Host/SideCardPlacement.h"

#include <algorithm>

namespace tw {

SideCardPlacement::Rect SideCardPlacement::frame(const std::optional<Rect>& toolsCardFrame) const {
    if (toolsCardFrame) return *toolsCardFrame;
    const double bottom = keyboardTop.value_or(containerHeight) - margin;
    const double top = std::max(topSafeInset + margin, bottom - containerHeight * 0.5);
    const double right = containerWidth - rightSafeInset;
    return Rect{margin, top, std::max(0.0, right - margin), std::max(0.0, bottom - top)};
}

} // namespace tw
