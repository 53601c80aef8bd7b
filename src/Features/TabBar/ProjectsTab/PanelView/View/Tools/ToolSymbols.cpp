#include "Features/TabBar/ProjectsTab/PanelView/View/Tools/ToolSymbols.h"

#include "UI/SystemSymbols.h"

#include <QPainter>
#include <QPainterPath>

#include <array>
#include <cmath>

namespace tw {

namespace {

using Drawing = void (*)(QPainter&, const QColor&);

QPen line(const QColor& color, double width = 2) {
    QPen pen(color, width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

void eyeOutline(QPainter& p, const QColor& c) {
    p.setPen(line(c));
    QPainterPath lid;
    lid.moveTo(2, 12);
    lid.quadTo(12, 1, 22, 12);
    lid.quadTo(12, 23, 2, 12);
    p.drawPath(lid);
    p.setBrush(c);
    p.drawEllipse(QPointF(12, 12), 3.2, 3.2);
}

void eye(QPainter& p, const QColor& c) { eyeOutline(p, c); }

void eyeSlash(QPainter& p, const QColor& c) {
    eyeOutline(p, c);
    p.setPen(line(c, 2.2));
    p.drawLine(QPointF(4, 3), QPointF(20, 21));
}

void arrowCounterclockwise(QPainter& p, const QColor& c) {
    p.setPen(line(c));
    p.drawArc(QRectF(4, 4, 16, 16), 100 * 16, 290 * 16);
    p.drawPolyline(QPolygonF{{QPointF(6.5, 2.5), QPointF(10.5, 4.5), QPointF(8, 8.5)}});
}

void rotateLeft(QPainter& p, const QColor& c) {
    p.setPen(line(c));
    p.drawRoundedRect(QRectF(9, 9, 11, 11), 1.5, 1.5);
    QPainterPath arc;
    arc.moveTo(4, 12);
    arc.quadTo(4, 4, 12, 4);
    p.drawPath(arc);
    p.drawPolyline(QPolygonF{{QPointF(1.5, 9.5), QPointF(4, 12.5), QPointF(6.5, 9.5)}});
}

void flipHorizontal(QPainter& p, const QColor& c) {
    p.setPen(line(c));
    p.drawLine(QPointF(12, 2), QPointF(12, 22));
    p.drawPolygon(QPolygonF{{QPointF(9, 5), QPointF(9, 19), QPointF(2, 19)}});
    p.setBrush(c);
    p.drawPolygon(QPolygonF{{QPointF(15, 5), QPointF(15, 19), QPointF(22, 19)}});
}

void circlePath(QPainter& p, const QColor& c) {
    p.setPen(line(c, 2.4));
    p.drawArc(QRectF(4, 4, 16, 16), 20 * 16, 140 * 16);
    p.drawArc(QRectF(4, 4, 16, 16), 200 * 16, 140 * 16);
    p.drawPolyline(QPolygonF{{QPointF(16, 3), QPointF(19.5, 6.5), QPointF(20.5, 2)}});
    p.drawPolyline(QPolygonF{{QPointF(8, 21), QPointF(4.5, 17.5), QPointF(3.5, 22)}});
}

void viewfinder(QPainter& p, const QColor& c) {
    p.setPen(line(c, 2.2));
    p.drawPolyline(QPolygonF{{QPointF(3, 8), QPointF(3, 3), QPointF(8, 3)}});
    p.drawPolyline(QPolygonF{{QPointF(16, 3), QPointF(21, 3), QPointF(21, 8)}});
    p.drawPolyline(QPolygonF{{QPointF(3, 16), QPointF(3, 21), QPointF(8, 21)}});
    p.drawPolyline(QPolygonF{{QPointF(16, 21), QPointF(21, 21), QPointF(21, 16)}});
}

void lockBody(QPainter& p, const QColor& c) {
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawRoundedRect(QRectF(4.5, 10.5, 15, 11), 2.5, 2.5);
}

void lockFill(QPainter& p, const QColor& c) {
    lockBody(p, c);
    p.setBrush(Qt::NoBrush);
    p.setPen(line(c, 2.2));
    p.drawArc(QRectF(7.5, 3, 9, 10), 0, 180 * 16);
    p.drawLine(QPointF(7.5, 8), QPointF(7.5, 10.5));
    p.drawLine(QPointF(16.5, 8), QPointF(16.5, 10.5));
}

void lockOpen(QPainter& p, const QColor& c) {
    lockBody(p, c);
    p.setBrush(Qt::NoBrush);
    p.setPen(line(c, 2.2));
    p.drawArc(QRectF(12.5, 2, 9, 10), 0, 180 * 16);
    p.drawLine(QPointF(21.5, 7), QPointF(21.5, 9));
}

void checkmark(QPainter& p, const QColor& c) {
    p.setPen(line(c, 2.6));
    p.drawPolyline(QPolygonF{{QPointF(4, 12.5), QPointF(9.5, 18), QPointF(20, 6)}});
}

void rectangle(QPainter& p, const QColor& c) {
    p.setPen(line(c));
    p.drawRoundedRect(QRectF(3, 6, 18, 12), 2, 2);
}

void circle(QPainter& p, const QColor& c) {
    p.setPen(line(c));
    p.drawEllipse(QPointF(12, 12), 9, 9);
}

void rectangleLeftHalfFilled(QPainter& p, const QColor& c) {
    rectangle(p, c);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawRect(QRectF(3, 6, 9, 12));
}

void circleDotted(QPainter& p, const QColor& c) {
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    constexpr int dots = 12;
    for (int i = 0; i < dots; ++i) {
        const double angle = 2 * 3.14159265358979 * i / dots;
        p.drawEllipse(QPointF(12 + 9 * std::cos(angle), 12 + 9 * std::sin(angle)), 1.3, 1.3);
    }
}

void eraser(QPainter& p, const QColor& c) {
    p.setPen(line(c));
    p.drawPolygon(QPolygonF{{QPointF(14, 3.5), QPointF(21, 10.5), QPointF(11, 20.5), QPointF(4, 13.5)}});
    p.drawLine(QPointF(7.5, 10), QPointF(14.5, 17));
    p.drawLine(QPointF(11, 20.5), QPointF(21, 20.5));
}

void lineDiagonal(QPainter& p, const QColor& c) {
    p.setPen(line(c));
    p.drawLine(QPointF(4, 20), QPointF(20, 4));
}

void paintbrush(QPainter& p, const QColor& c) {
    p.setPen(line(c));
    p.drawLine(QPointF(20, 4), QPointF(10, 14));
    p.setBrush(c);
    p.drawEllipse(QPointF(7, 17), 3.5, 3.5);
}

void trash(QPainter& p, const QColor& c) {
    p.setPen(line(c));
    p.drawLine(QPointF(3, 6), QPointF(21, 6));
    p.drawPolyline(QPolygonF{{QPointF(9, 6), QPointF(9, 3), QPointF(15, 3), QPointF(15, 6)}});
    p.drawPolyline(QPolygonF{{QPointF(5, 6), QPointF(6.5, 21), QPointF(17.5, 21), QPointF(19, 6)}});
}

void duplicate(QPainter& p, const QColor& c) {
    p.setPen(line(c));
    p.drawRoundedRect(QRectF(3, 7, 13, 14), 2, 2);
    p.drawPolyline(QPolygonF{{QPointF(8, 4), QPointF(8, 3), QPointF(21, 3), QPointF(21, 16), QPointF(19, 16)}});
}

struct Row {
    std::string_view symbol;
    Drawing draw;
};

constexpr std::array<Row, 21> kRows{{
    {"eye", eye},
    {"eye.slash", eyeSlash},
    {"arrow.counterclockwise", arrowCounterclockwise},
    {"rotate.left", rotateLeft},
    {"flip.horizontal", flipHorizontal},
    {"arrow.triangle.2.circlepath", circlePath},
    {"viewfinder", viewfinder},
    {"lock.fill", lockFill},
    {"lock.open", lockOpen},
    {"checkmark", checkmark},
    {"rectangle", rectangle},
    {"circle", circle},
    {"rectangle.lefthalf.filled", rectangleLeftHalfFilled},
    {"circle.dotted", circleDotted},
    {"eraser", eraser},
    {"line.diagonal", lineDiagonal},
    {"paintbrush", paintbrush},
    {"paintbrush.pointed", paintbrush},
    {"trash", trash},
    {"plus.square.on.square", duplicate},
    {"square.on.square", duplicate},
}};

Drawing drawingFor(std::string_view symbol) {
    for (const Row& row : kRows)
        if (row.symbol == symbol) return row.draw;
    return nullptr;
}

} // namespace

bool isKnownToolSymbol(std::string_view symbol) {
    return assetForSystemSymbol(symbol).has_value() || drawingFor(symbol) != nullptr;
}

QPixmap toolSymbolPixmap(std::string_view symbol, int side, const QColor& color, qreal devicePixelRatio) {
    if (assetForSystemSymbol(symbol)) return systemSymbolPixmap(symbol, QSize(side, side), color, devicePixelRatio);
    const Drawing draw = drawingFor(symbol);
    if (!draw || side <= 0) return {};
    QPixmap pixmap(QSize(side, side) * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(side / 24.0, side / 24.0);
    draw(painter, color);
    return pixmap;
}

} // namespace tw
