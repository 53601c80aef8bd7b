/*
 * Paints the marks and symbols in code through one helper, which prepares a transparent
 * double-density image and passes a painter working in points. The three cell marks are kept in
 * function statics and returned by reference, while bar symbols are painted anew on each call.
 */
#include "Features/TabBar/ProjectsTab/Projects/Batch/View/Grid/BatchGridMarks.h"

#include <QPainter>
#include <QPainterPath>

#include <functional>

namespace tw {

namespace {

constexpr qreal kScale = 2;

QImage drawn(qreal side, const std::function<void(QPainter&, QRectF)>& draw) {
    // A side of 20 gives 40 by 40 pixels. A new QImage has undefined contents, so it is cleared
    // first, and the pixel ratio must be set before the painter opens for coordinates to be in
    // points.
    QImage image(QSize(int(side * kScale), int(side * kScale)), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    image.setDevicePixelRatio(kScale);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter, QRectF(0, 0, side, side));
    return image;
}

QRectF inset(QRectF rect, qreal by) { return rect.adjusted(by, by, -by, -by); }

} // namespace

const QImage& unpickedMark() {
    static const QImage mark = drawn(20, [](QPainter& p, QRectF rect) {
        p.setPen(QPen(Qt::white, 1.6));
        // The pen straddles the outline: inset 2 less half of 1.6 puts the ring's outer edge 1.2
        // from the border. That equals the inset of the picked disc, so the mark keeps its size
        // when it switches.
        p.drawEllipse(inset(rect, 2));
    });
    return mark;
}

const QImage& pickedMark() {
    static const QImage mark = drawn(20, [](QPainter& p, QRectF rect) {
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(inset(rect, 1.2));
        QPainterPath check;
        check.moveTo(5.8, 10.2);
        check.lineTo(8.7, 13.1);
        check.lineTo(14.2, 7.2);
        // The brush is cleared first, or the open check path would be filled as a triangle.
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(Qt::black, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(check);
    });
    return mark;
}

const QImage& ownLookMark() {
    static const QImage mark = drawn(14, [](QPainter& p, QRectF rect) {
        const QRectF disc = inset(rect, 1.2);
        p.setPen(QPen(Qt::white, 1.6));
        p.drawEllipse(disc);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        // Qt counts pie angles in sixteenths of a degree, counterclockwise from three o'clock;
        // starting at 90 and spanning 180 fills the left half.
        p.drawPie(disc, 90 * 16, 180 * 16);
    });
    return mark;
}

QImage barSymbol(std::string_view symbol) {
    const QPen line(Qt::white, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    if (symbol == "doc.on.clipboard")
        return drawn(17, [&](QPainter& p, QRectF) {
            p.setPen(line);
            // The brush is still empty here, so the board is an outline; the smaller clip after it
            // is filled.
            p.drawRoundedRect(QRectF(3, 3, 11, 12.5), 2, 2);
            p.setBrush(Qt::white);
            p.drawRoundedRect(QRectF(6, 1.5, 5, 3), 1, 1);
        });
    if (symbol == "circle.lefthalf.filled")
        return drawn(17, [&](QPainter& p, QRectF rect) {
            const QRectF disc = inset(rect, 1.5);
            p.setPen(line);
            p.drawEllipse(disc);
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::white);
            p.drawPie(disc, 90 * 16, 180 * 16);
        });
    if (symbol == "minus.circle")
        return drawn(17, [&](QPainter& p, QRectF rect) {
            p.setPen(line);
            p.drawEllipse(inset(rect, 1.5));
            p.drawLine(QPointF(5.5, 8.5), QPointF(11.5, 8.5));
        });
    return {};
}

} // namespace tw
