#include "Features/TabBar/ProjectsTab/PanelView/View/Tools/MaskPickerLayout.h"

namespace tw {

double MaskPickerLayout::cardHeight(int rows) {
    return rows <= 0 ? 0 : rows * rowHeight + (rows - 1) * separatorHeight;
}

Rect2D MaskPickerLayout::cardFrame(Rect2D anchor, double windowWidth, double cardWidth, int rows, double safeTop) {
    const double h = cardHeight(rows);
    double y = anchor.minY() - anchorGap - h;
    if (y < safeTop + edgeMargin) y = anchor.maxY() + anchorGap;
    double x = anchor.maxX() - cardWidth;
    if (x <= edgeMargin) x = edgeMargin;
    if (windowWidth - edgeMargin - cardWidth < x) x = windowWidth - edgeMargin - cardWidth;
    return {x, y, cardWidth, h};
}

} // namespace tw
