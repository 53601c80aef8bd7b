#include "Features/TabBar/ProjectsTab/PanelView/View/Host/EmptyPresetCell.h"

#include "Platform/Foundation/Localizer.h"
#include "UI/KitColors.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace tw {

EmptyPresetCell::EmptyPresetCell(QWidget* parent, std::shared_ptr<MainScheduler> scheduler)
    : QWidget(parent), press_(this, std::move(scheduler)) {
    setAccessibleName(QString::fromStdString(localized("panel.filter.import")));
}

void EmptyPresetCell::mousePressEvent(QMouseEvent* event) {
    setHighlighted(true);
    event->accept();
}

void EmptyPresetCell::mouseReleaseEvent(QMouseEvent* event) {
    setHighlighted(false);
    event->accept();
    if (rect().contains(event->position().toPoint()) && onTap) onTap();
}

void EmptyPresetCell::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = QRectF(rect()).center();
    painter.translate(centre);
    painter.scale(pressScale(), pressScale());
    painter.translate(-centre);
    // The outline follows the tile's current size: it is drawn from it.
    const QRectF tile = QRectF(rect()).adjusted(1, 1, -1, -1);
    QPainterPath rounded;
    rounded.addRoundedRect(tile, cornerRadius, cornerRadius);
    painter.fillPath(rounded, assetColor(AssetColor::neutral));
    QPen dashed(QColor(255, 255, 255, 77), 2);
    dashed.setDashPattern({3, 2}); // 6 and 4 points at a 2-point pen
    painter.setPen(dashed);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(rounded);
    QPen plus(Qt::white, 2.5, Qt::SolidLine, Qt::RoundCap);
    painter.setPen(plus);
    const double arm = 9;
    painter.drawLine(QPointF(centre.x() - arm, centre.y()), QPointF(centre.x() + arm, centre.y()));
    painter.drawLine(QPointF(centre.x(), centre.y() - arm), QPointF(centre.x(), centre.y() + arm));
}

} // namespace tw
