/*
 * Paints the sheet's small glyphs with QPainter strokes, each pixmap builder starting from a
 * transparent square of the requested size. The two disc glyphs fill a circle first and then erase
 * their mark from it, so whatever lies behind the pixmap shows through the mark. All measures are
 * fractions of the size or box, which keeps the proportions the same at each size.
 */
#include "Features/TabBar/ProjectsTab/BatchExport/View/BatchExportSymbols.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace tw::batch_export_symbols {

namespace {

// A new QPixmap holds undefined pixels, so it is filled before painting; the transparent fill also
// gives it the alpha channel that the erasing below needs.
QPixmap canvas(int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

QPen roundPen(const QColor& color, double width) { return QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin); }

} // namespace

// Replaces the painter's pen and brush and does not restore them. In a 12 by 12 box at (6, 6) the
// stroke runs from (7.8, 12.6) through (11.04, 15.6) to (16.2, 9).
void drawCheckmark(QPainter& painter, const QRectF& box, const QColor& color, double lineWidth) {
    QPainterPath tick;
    tick.moveTo(box.left() + box.width() * 0.15, box.top() + box.height() * 0.55);
    tick.lineTo(box.left() + box.width() * 0.42, box.top() + box.height() * 0.8);
    tick.lineTo(box.left() + box.width() * 0.85, box.top() + box.height() * 0.25);
    painter.setPen(roundPen(color, lineWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(tick);
}

QPixmap checkCircle(int size, const QColor& color) {
    QPixmap pixmap = canvas(size);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(QRectF(0, 0, size, size));
    // Clear mode turns painted pixels transparent, so the black passed to the tick only supplies
    // coverage and never shows. The disc must be drawn before the switch.
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
    const double inset = size * 0.25;
    drawCheckmark(painter, QRectF(inset, inset, size - 2 * inset, size - 2 * inset), Qt::black, size * 0.12);
    return pixmap;
}

QPixmap exclamationCircle(int size, const QColor& color) {
    QPixmap pixmap = canvas(size);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(QRectF(0, 0, size, size));
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
    const double centre = size / 2.0;
    painter.setPen(roundPen(Qt::black, size * 0.12));
    painter.drawLine(QPointF(centre, size * 0.25), QPointF(centre, size * 0.56));
    painter.drawPoint(QPointF(centre, size * 0.74));
    return pixmap;
}

QPixmap arrowClockwise(int size, const QColor& color) {
    QPixmap pixmap = canvas(size);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const double line = std::max(1.0, size * 0.1);
    const QRectF ring = QRectF(0, 0, size, size).adjusted(line * 1.5, line * 1.5, -line * 1.5, -line * 1.5);
    painter.setPen(roundPen(color, line));
    // Qt counts angles anticlockwise from three o'clock, in sixteenths of a degree.
    painter.drawArc(ring, 110 * 16, 300 * 16);
    // The arc covers 110 to 410 degrees, leaving a gap from 50 to 110 at the top. The tip sits in
    // that gap, just right of centre, and both barbs run back to the left, so the head points
    // clockwise.
    const QPointF tip(ring.center().x() + ring.width() * 0.15, ring.top());
    painter.drawLine(tip, tip + QPointF(-size * 0.22, -size * 0.12));
    painter.drawLine(tip, tip + QPointF(-size * 0.18, size * 0.18));
    return pixmap;
}

} // namespace tw::batch_export_symbols
