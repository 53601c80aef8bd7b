#include "Features/TabBar/Settings/View/SettingsSymbol.h"

#include "UI/SystemSymbols.h"

#include <QPainter>
#include <QPainterPath>

#include <array>
#include <functional>

namespace tw {

namespace {

// Each drawing works in a 24 x 24 box.
using Drawing = void (*)(QPainter&, const QColor&);

QPen line(const QColor& color, double width = 2.2) {
    QPen pen(color, width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

void arrowUpRight(QPainter& p, const QColor& c) {
    p.setPen(line(c, 2.6));
    p.drawLine(QPointF(6, 18), QPointF(18, 6));
    p.drawPolyline(QPolygonF{{QPointF(8, 6), QPointF(18, 6), QPointF(18, 16)}});
}

void chevronRight(QPainter& p, const QColor& c) {
    p.setPen(line(c, 2.6));
    p.drawPolyline(QPolygonF{{QPointF(9, 4), QPointF(17, 12), QPointF(9, 20)}});
}

void chevronDown(QPainter& p, const QColor& c) {
    p.setPen(line(c, 2.6));
    p.drawPolyline(QPolygonF{{QPointF(4, 9), QPointF(12, 17), QPointF(20, 9)}});
}

void globe(QPainter& p, const QColor& c) {
    p.setPen(line(c, 1.8));
    p.drawEllipse(QPointF(12, 12), 9.5, 9.5);
    p.drawEllipse(QPointF(12, 12), 4.2, 9.5);
    p.drawLine(QPointF(2.5, 12), QPointF(21.5, 12));
    p.drawLine(QPointF(4.5, 7), QPointF(19.5, 7));
    p.drawLine(QPointF(4.5, 17), QPointF(19.5, 17));
}

void characterBubble(QPainter& p, const QColor& c) {
    p.setPen(line(c, 1.8));
    QPainterPath bubble;
    bubble.addRoundedRect(QRectF(2.5, 3, 19, 14.5), 5, 5);
    bubble.moveTo(7, 17.5);
    bubble.lineTo(5.5, 21.5);
    bubble.lineTo(11, 17.5);
    p.drawPath(bubble);
    p.drawPolyline(QPolygonF{{QPointF(8, 14), QPointF(12, 6), QPointF(16, 14)}});
    p.drawLine(QPointF(9.5, 11), QPointF(14.5, 11));
}

void questionCircle(QPainter& p, const QColor& c) {
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    QPainterPath disc;
    disc.addEllipse(QPointF(12, 12), 10.5, 10.5);
    QPainterPath mark;
    mark.moveTo(8.6, 9.4);
    mark.cubicTo(8.6, 5.2, 15.4, 5.2, 15.4, 9.4);
    mark.cubicTo(15.4, 12.2, 12, 11.8, 12, 14.6);
    QPainterPathStroker stroker(line(c, 2.4));
    QPainterPath hole = stroker.createStroke(mark);
    hole.addEllipse(QPointF(12, 18), 1.5, 1.5);
    p.drawPath(disc.subtracted(hole));
}

void envelope(QPainter& p, const QColor& c) {
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    QPainterPath body;
    body.addRoundedRect(QRectF(2, 5, 20, 14), 3, 3);
    QPainterPath flap;
    flap.moveTo(3, 6.5);
    flap.lineTo(12, 13.5);
    flap.lineTo(21, 6.5);
    QPainterPathStroker stroker(line(c, 1.6));
    p.drawPath(body.subtracted(stroker.createStroke(flap)));
}

void ladybug(QPainter& p, const QColor& c) {
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    QPainterPath shell;
    shell.addEllipse(QRectF(4, 7, 16, 15));
    shell.addEllipse(QRectF(8, 2.5, 8, 6.5));
    QPainterPath seam;
    seam.moveTo(12, 8);
    seam.lineTo(12, 22);
    QPainterPathStroker stroker(line(c, 1.4));
    QPainterPath cut = stroker.createStroke(seam);
    cut.addEllipse(QPointF(8.5, 13), 1.5, 1.5);
    cut.addEllipse(QPointF(15.5, 13), 1.5, 1.5);
    cut.addEllipse(QPointF(9, 18), 1.3, 1.3);
    cut.addEllipse(QPointF(15, 18), 1.3, 1.3);
    p.drawPath(shell.subtracted(cut));
}

void lightbulb(QPainter& p, const QColor& c) {
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    QPainterPath bulb;
    bulb.addEllipse(QRectF(5, 1.5, 14, 14));
    bulb.addRect(QRectF(8.5, 12, 7, 4.5));
    p.drawPath(bulb);
    p.drawRoundedRect(QRectF(8.5, 17.5, 7, 2), 1, 1);
    p.drawRoundedRect(QRectF(9.5, 20.5, 5, 2), 1, 1);
}

struct Entry {
    std::string_view symbol;
    Drawing draw;
};

constexpr std::array<Entry, 9> kDrawings{{
    {"arrow.up.right", arrowUpRight},
    {"chevron.right", chevronRight},
    {"chevron.down", chevronDown},
    {"globe", globe},
    {"character.bubble", characterBubble},
    {"questionmark.circle.fill", questionCircle},
    {"envelope.fill", envelope},
    {"ladybug.fill", ladybug},
    {"lightbulb.fill", lightbulb},
}};

Drawing drawingFor(std::string_view symbol) {
    for (const auto& entry : kDrawings)
        if (entry.symbol == symbol) return entry.draw;
    return nullptr;
}

} // namespace

bool isKnownSettingsSymbol(std::string_view symbol) {
    return assetForSystemSymbol(symbol).has_value() || drawingFor(symbol) != nullptr;
}

QPixmap settingsSymbolPixmap(std::string_view symbol, QSize size, const QColor& color, qreal devicePixelRatio) {
    if (assetForSystemSymbol(symbol)) return systemSymbolPixmap(symbol, size, color, devicePixelRatio);
    const Drawing draw = drawingFor(symbol);
    if (!draw || size.isEmpty()) return {};
    QPixmap pixmap(size * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const double side = std::min(size.width(), size.height());
    painter.translate((size.width() - side) / 2.0, (size.height() - side) / 2.0);
    painter.scale(side / 24.0, side / 24.0);
    draw(painter, color);
    return pixmap;
}

} // namespace tw
