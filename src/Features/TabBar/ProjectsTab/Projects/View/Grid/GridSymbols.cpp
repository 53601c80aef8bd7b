/*
 * Turns a symbol name into a pixmap of the requested size and colour. gridSymbolPixmap asks the
 * kit first and, when that gives a null pixmap, looks the name up in a table of small drawing
 * functions. It then prepares a transparent pixmap and a painter scaled to the 24-unit box, and
 * hands both painter and colour to the drawing found. A drawing sets its own pen and brush before
 * it draws, and since each call makes a new painter, a changed opacity or pen can't leak into the
 * next symbol.
 */
#include "Features/TabBar/ProjectsTab/Projects/View/Grid/GridSymbols.h"

#include "UI/SystemSymbols.h"

#include <QPainter>
#include <QPainterPath>

#include <functional>
#include <map>

namespace tw {

namespace {

// Every shape is drawn in a 24 x 24 box and scaled to the size asked for.
using Drawing = std::function<void(QPainter&, const QColor&)>;

// Draws nothing itself: it sets the pen and an empty brush for the shapes that follow. The width
// is in box units, so strokes scale with the symbol: 1.8 at a size of 26 comes out as 1.8 * 26 /
// 24 = 1.95.
void outline(QPainter& p, const QColor& c, qreal width = 1.8) {
    p.setPen(QPen(c, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
}

// Without a pen the shape keeps its exact geometry; a stroke would widen it by half the pen's
// width on each side.
void fill(QPainter& p, const QColor& c) {
    p.setPen(Qt::NoPen);
    p.setBrush(c);
}

// Sets the pen again, so the width passed here replaces that of an earlier outline call. The bare
// checkmark uses a heavier 2.6, the one in the circle matches the circle's 1.8.
void checkmarkPath(QPainter& p, const QColor& c, qreal width) {
    outline(p, c, width);
    p.drawPolyline(QPolygonF{{QPointF(6, 12.5), QPointF(10, 16.5), QPointF(18, 7.5)}});
}

// The table is built on the first call and kept until the program ends. Its keys are views of
// string literals, which live as long, so a new entry must not be keyed by a view of a temporary
// string.
const std::map<std::string_view, Drawing>& drawings() {
    static const std::map<std::string_view, Drawing> table{
        {"video.fill",
         [](QPainter& p, const QColor& c) {
             fill(p, c);
             p.drawRoundedRect(QRectF(2, 6, 14, 12), 3, 3);
             p.drawPolygon(QPolygonF{{QPointF(17, 10.5), QPointF(22, 7.5), QPointF(22, 16.5), QPointF(17, 13.5)}});
         }},
        {"checkmark", [](QPainter& p, const QColor& c) { checkmarkPath(p, c, 2.6); }},
        {"checkmark.circle",
         [](QPainter& p, const QColor& c) {
             outline(p, c);
             p.drawEllipse(QRectF(3, 3, 18, 18));
             checkmarkPath(p, c, 1.8);
         }},
        {"rectangle.stack.fill",
         [](QPainter& p, const QColor& c) {
             fill(p, c);
             p.drawRoundedRect(QRectF(3, 9, 18, 12), 2.5, 2.5);
             // The opacity applies to what is drawn afterwards, so the full-strength front card
             // has to come first. The later 0.45 replaces this 0.7 and isn't multiplied with it.
             p.setOpacity(0.7);
             p.drawRoundedRect(QRectF(5, 5.5, 14, 2), 1, 1);
             p.setOpacity(0.45);
             p.drawRoundedRect(QRectF(7, 2.5, 10, 2), 1, 1);
         }},
        {"icloud.and.arrow.down",
         [](QPainter& p, const QColor& c) {
             outline(p, c);
             QPainterPath cloud;
             cloud.moveTo(7, 18);
             // Angles run anticlockwise from three o'clock, so a negative sweep goes clockwise.
             // This arc climbs the left side from the bottom (270) to the top, the next crosses
             // the crown and the last comes down the right side. arcTo joins each arc to the one
             // before with a straight line. The path is left open, which keeps the base free for
             // the arrow.
             cloud.arcTo(QRectF(2, 9, 9, 9), 270, -180);
             cloud.arcTo(QRectF(6, 4, 12, 12), 180, -160);
             cloud.arcTo(QRectF(14, 9, 8, 9), 90, -180);
             p.drawPath(cloud);
             // The shaft starts inside the cloud and ends at y = 21, below the cloud's base at 18;
             // the arrowhead shares that tip.
             p.drawLine(QPointF(12, 10), QPointF(12, 21));
             p.drawPolyline(QPolygonF{{QPointF(9, 18), QPointF(12, 21), QPointF(15, 18)}});
         }},
        {"film",
         [](QPainter& p, const QColor& c) {
             outline(p, c);
             p.drawRoundedRect(QRectF(3, 3, 18, 18), 2.5, 2.5);
             p.drawLine(QPointF(7.5, 3), QPointF(7.5, 21));
             p.drawLine(QPointF(16.5, 3), QPointF(16.5, 21));
             p.drawLine(QPointF(7.5, 12), QPointF(16.5, 12));
         }},
        {"photo",
         [](QPainter& p, const QColor& c) {
             outline(p, c);
             p.drawRoundedRect(QRectF(2.5, 4.5, 19, 15), 2.5, 2.5);
             p.drawPolyline(QPolygonF{{QPointF(4, 18), QPointF(10, 11), QPointF(14, 15), QPointF(16.5, 12.5),
                                       QPointF(20.5, 17)}});
             p.drawEllipse(QRectF(15, 7, 3, 3));
         }},
        {"photo.on.rectangle",
         [](QPainter& p, const QColor& c) {
             outline(p, c);
             p.drawRoundedRect(QRectF(6, 7, 16, 13), 2, 2);
             // Just the left and top edges of the rear rectangle are drawn: nothing here is
             // filled, so the front one couldn't hide the rest.
             p.drawPolyline(QPolygonF{{QPointF(3, 16), QPointF(3, 4), QPointF(18, 4)}});
             p.drawPolyline(QPolygonF{{QPointF(7.5, 18.5), QPointF(12, 13), QPointF(15, 16), QPointF(17, 14),
                                       QPointF(21, 18.5)}});
         }},
        {"folder",
         [](QPainter& p, const QColor& c) {
             outline(p, c);
             QPainterPath folder;
             folder.moveTo(2.5, 19);
             folder.lineTo(2.5, 5);
             folder.lineTo(9, 5);
             folder.lineTo(11, 7.5);
             folder.lineTo(21.5, 7.5);
             folder.lineTo(21.5, 19);
             // Closing the path draws the bottom edge and gives the last corner a proper join
             // instead of two loose line ends.
             folder.closeSubpath();
             p.drawPath(folder);
         }},
        {"trash",
         [](QPainter& p, const QColor& c) {
             outline(p, c);
             p.drawLine(QPointF(3.5, 6), QPointF(20.5, 6));
             p.drawPolyline(QPolygonF{{QPointF(9, 6), QPointF(9, 3.5), QPointF(15, 3.5), QPointF(15, 6)}});
             p.drawPolyline(QPolygonF{{QPointF(5.5, 6), QPointF(7, 21), QPointF(17, 21), QPointF(18.5, 6)}});
         }},
        {"plus.square.on.square",
         [](QPainter& p, const QColor& c) {
             outline(p, c);
             p.drawRoundedRect(QRectF(8, 8, 13, 13), 2.5, 2.5);
             // The rear square is an open line whose ends stop at x = 5 and y = 5, three units
             // short of the front square's edges at 8.
             p.drawPolyline(QPolygonF{{QPointF(5, 16), QPointF(3, 16), QPointF(3, 3), QPointF(16, 3), QPointF(16, 5)}});
             p.drawLine(QPointF(14.5, 11), QPointF(14.5, 18));
             p.drawLine(QPointF(11, 14.5), QPointF(18, 14.5));
         }},
        {"plus.rectangle.on.rectangle",
         [](QPainter& p, const QColor& c) {
             outline(p, c);
             p.drawRoundedRect(QRectF(6, 7, 16, 12), 2.5, 2.5);
             p.drawPolyline(QPolygonF{{QPointF(3, 16), QPointF(3, 4), QPointF(18, 4)}});
             p.drawLine(QPointF(14, 10), QPointF(14, 16));
             p.drawLine(QPointF(11, 13), QPointF(17, 13));
         }},
        {"rectangle.stack.badge.minus",
         [](QPainter& p, const QColor& c) {
             outline(p, c);
             p.drawRoundedRect(QRectF(3, 9, 14, 11), 2.5, 2.5);
             p.drawLine(QPointF(5, 6), QPointF(15, 6));
             p.drawLine(QPointF(15.5, 3.5), QPointF(21.5, 3.5));
         }},
        {"pencil",
         [](QPainter& p, const QColor& c) {
             outline(p, c);
             // A polygon closes itself, so the last point (8.5, 19) is joined back to the tip at
             // (4, 20).
             p.drawPolygon(QPolygonF{{QPointF(4, 20), QPointF(5, 15.5), QPointF(16, 4.5), QPointF(19.5, 8),
                                      QPointF(8.5, 19)}});
         }},
    };
    return table;
}

} // namespace

QPixmap gridSymbolPixmap(std::string_view symbol, QSize size, const QColor& color, qreal devicePixelRatio) {
    // The kit's version wins, so an entry in the local table has an effect just for names where
    // the kit returns a null pixmap.
    if (auto kit = systemSymbolPixmap(symbol, size, color, devicePixelRatio); !kit.isNull()) return kit;
    const auto found = drawings().find(symbol);
    // A size with a zero or negative side counts as empty and gives a null pixmap, as an unknown
    // name does.
    if (found == drawings().end() || size.isEmpty()) return {};
    // The pixmap is allocated in device pixels but painted in logical ones: a 26 x 26 symbol at
    // ratio 2 has 52 x 52 pixels, while the scale below still uses 26 / 24. Leaving out the ratio
    // on the pixmap would draw the symbol in one quarter of it.
    QPixmap pixmap(size * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    // A new pixmap starts with undefined contents, so it must be cleared before painting.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // Both axes are scaled on their own, so a size that isn't square stretches the shape.
    painter.scale(size.width() / 24.0, size.height() / 24.0);
    found->second(painter, color);
    return pixmap;
}

} // namespace tw
