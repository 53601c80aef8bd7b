#include "Features/TabBar/ProjectsTab/PanelView/View/GridOverlay.h"

#include <QPainter>

namespace tw {

void GridOverlay::paint(QPainter& painter, const QSizeF& size) const {
    if (divisions < 2) return;
    painter.save();
    QPen pen(QColor(255, 255, 255, 26), 1);
    pen.setDashPattern({5, 5});
    painter.setPen(pen);
    const double w = size.width();
    const double h = size.height();
    for (int i = 1; i < divisions; ++i) painter.drawLine(QPointF(w * i / divisions, 0), QPointF(w * i / divisions, h));
    for (int i = 1; i < divisions; ++i) painter.drawLine(QPointF(0, h * i / divisions), QPointF(w, h * i / divisions));
    painter.restore();
}

} // namespace tw
