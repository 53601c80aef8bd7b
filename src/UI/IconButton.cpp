/*
 * Paints a button as a centred icon over an optional disc, taking pressed state and clicks from
 * QAbstractButton, which leaves all drawing to its subclass.
 */
#include "UI/IconButton.h"

#include <QPainter>

namespace tw {

IconButton::IconButton(QPixmap icon, QSize box, std::optional<QColor> circle, QPointF iconOffset, QWidget* parent)
    : QAbstractButton(parent), icon_(std::move(icon)), box_(box), circle_(circle), iconOffset_(iconOffset) {
    setFixedSize(box_);
    setCursor(Qt::PointingHandCursor);
}

void IconButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Set before anything is drawn, so the disc and the icon dim together while pressed.
    if (isDown()) painter.setOpacity(0.6);
    const QRectF box(QPointF(0, 0), QSizeF(box_));
    if (circle_) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(*circle_);
        painter.drawEllipse(box);
    }
    // Logical size, not pixels: a 48-pixel icon at ratio 2 counts as 24, so in a 44-point box it
    // starts at 10.
    const QSizeF iconSize = icon_.deviceIndependentSize();
    const QPointF origin = box.center() - QPointF(iconSize.width() / 2, iconSize.height() / 2) + iconOffset_;
    painter.drawPixmap(origin, icon_);
}

} // namespace tw
