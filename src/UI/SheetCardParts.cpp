#include "UI/SheetCardParts.h"

#include "UI/KitColors.h"

#include <QPainter>
#include <QPainterPath>

namespace tw {

SheetGrabHandle::SheetGrabHandle(QWidget* parent) : QWidget(parent) { setFixedHeight(10 + 4 + 16); }

void SheetGrabHandle::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    QColor faint = Qt::white;
    faint.setAlphaF(0.25f);
    painter.setBrush(faint);
    painter.drawRoundedRect(QRectF((width() - 38) / 2.0, 10, 38, 4), 2, 2);
}

void SheetCardSurface::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Only the top corners round: the bottom ones sit below the clip.
    painter.setClipRect(rect());
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()).adjusted(0, 0, 0, 28), 28, 28);
    painter.fillPath(path, assetColor(AssetColor::background));
}

} // namespace tw
