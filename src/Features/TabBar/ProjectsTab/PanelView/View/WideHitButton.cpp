#include "Features/TabBar/ProjectsTab/PanelView/View/WideHitButton.h"

namespace tw {

bool WideHitButton::pointInside(QPointF point) const {
    return QRectF(rect()).adjusted(-horizontalSlop, -verticalSlop, horizontalSlop, verticalSlop).contains(point);
}

} // namespace tw
