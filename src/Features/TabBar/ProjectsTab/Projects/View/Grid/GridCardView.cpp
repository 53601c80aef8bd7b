/*
 * Paints one grid card from its GridCardLook and turns mouse, keyboard and context-menu input into
 * callbacks. setLook stores the look and schedules a repaint; the preview is converted or fetched
 * only during painting, when the card's size and pixel ratio are known. Painting runs from back to
 * front: gray tile, preview, selection tint, outline, duration badge, corner mark. The card keeps
 * no selection state of its own, so a tap changes its appearance only once a new look is set.
 */
#include "Features/TabBar/ProjectsTab/Projects/View/Grid/GridCardView.h"

#include "Features/TabBar/ProjectsTab/Projects/View/Grid/GridPictureCache.h"
#include "Features/TabBar/ProjectsTab/Projects/View/Grid/GridSymbols.h"
#include "UI/BitmapImageConversion.h"
#include "UI/KitColors.h"
#include "UI/Typeface.h"

#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace tw {

namespace {

QPainterPath roundedShape(const QRectF& rect, qreal radius) {
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

} // namespace

GridCardView::GridCardView(QWidget* parent) : QWidget(parent) {
    setFixedHeight(cardHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // StrongFocus accepts both Tab and click, which lets keyPressEvent receive the activation
    // keys.
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
}

// The comparison with the old look must come before the move, since afterwards there is nothing
// left to compare. A change of badge, mark or tint alone keeps the converted picture.
void GridCardView::setLook(GridCardLook look) {
    // Converting a preview is the costly part of a redraw; it is made again
    // only when the record carries another still, and then at the first paint.
    if (look.preview != look_.preview || look.previewFile != look_.previewFile) previewImage_ = QImage();
    look_ = std::move(look);
    // Set even when the text is empty, so a card that stops showing a stack badge also loses its
    // description.
    setAccessibleDescription(QString::fromStdString(look_.stackAccessibleText));
    update();
}

void GridCardView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF bounds = rect();
    const QPainterPath shape = roundedShape(bounds, cornerRadius);

    // The clip holds for the tile, preview and tint, and rounds off the preview's overflow. The
    // restore below lifts it for everything drawn after.
    painter.save();
    painter.setClipPath(shape);
    QColor tile = Qt::gray;
    tile.setAlphaF(0.2);
    painter.fillPath(shape, tile);
    paintPreview(painter, bounds);
    if (look_.isMarked) {
        QColor tint = assetColor(AssetColor::main);
        tint.setAlphaF(0.25);
        painter.fillPath(shape, tint);
    }
    painter.restore();

    // The outline comes after the clip, so its 2-point stroke is drawn whole.
    if (look_.isMarked) {
        painter.setPen(QPen(assetColor(AssetColor::main), 2, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(shape);
    }
    paintDurationBadge(painter, bounds);
    paintCorner(painter, bounds);
}

// Made when the card is first drawn, at the pixels the card shows: only the
// cards on screen hold a converted picture, each no larger than it is drawn.
// A stored preview comes from the shared cache, read off the main thread; the
// gray tile shows until it is there.
void GridCardView::preparePreview(const QRectF& bounds) {
    // Bounds are in logical points and the picture in device pixels: a card 200 by 158 points at
    // ratio 2 needs 400 by 316 pixels.
    const qreal ratio = devicePixelRatioF();
    const QSize pixels(static_cast<int>(std::ceil(bounds.width() * ratio)),
                       static_cast<int>(std::ceil(bounds.height() * ratio)));
    // A preview in memory with no width or height gives the gray tile and does not fall back to
    // the file. A stored preview is asked for again at each paint, which is how the repaint made
    // when a read finishes picks up the picture, and how a resized card gets one for its new size.
    if (!look_.preview || look_.preview->width <= 0 || look_.preview->height <= 0) {
        previewImage_ = look_.previewFile && !look_.preview
                            ? GridPictureCache::shared().picture(*look_.previewFile, pixels, this)
                            : QImage();
        return;
    }
    const QSizeF source(look_.preview->width, look_.preview->height);
    // The larger ratio makes the picture cover the card on both axes, and the cap at 1 avoids
    // storing an enlarged copy. For 400 by 316 pixels, a 1264 by 632 source gives max(0.316, 0.5)
    // = 0.5 and is kept at 632 by 316; a 200 by 100 source stays at its own size.
    const qreal fill = std::min<qreal>(
        1, std::max(pixels.width() / source.width(), pixels.height() / source.height()));
    const QSize wanted(static_cast<int>(std::ceil(source.width() * fill)),
                       static_cast<int>(std::ceil(source.height() * fill)));
    // A picture that is already large enough is reused, so narrowing the card costs no conversion;
    // widening it makes a new one once the wanted size exceeds what is held.
    if (!previewImage_.isNull() && previewImage_.width() >= wanted.width() && previewImage_.height() >= wanted.height())
        return;
    const QImage full = qImage(BitmapImage{look_.preview});
    previewImage_ = full.size() == wanted ? full : full.scaled(wanted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

void GridCardView::paintPreview(QPainter& painter, const QRectF& bounds) {
    preparePreview(bounds);
    // Null when there is no preview or the stored one is still being read; the tile already
    // painted stays visible.
    if (previewImage_.isNull()) return;
    // Scaled to fill: the image keeps its proportions and its overflow is cut.
    const QSizeF imageSize = previewImage_.size();
    if (imageSize.isEmpty()) return;
    // Works from the picture's pixels straight to points, and enlarges pictures that were kept
    // small. A 100 by 100 picture on a 200 by 158 card gets scale 2 and is drawn 200 by 200,
    // centred, so 21 points are cut at the top and at the bottom by the clip set in paintEvent.
    const qreal scale = std::max(bounds.width() / imageSize.width(), bounds.height() / imageSize.height());
    const QSizeF drawn = imageSize * scale;
    const QRectF target(bounds.center().x() - drawn.width() / 2, bounds.center().y() - drawn.height() / 2,
                        drawn.width(), drawn.height());
    painter.drawImage(target, previewImage_);
}

void GridCardView::paintDurationBadge(QPainter& painter, const QRectF& bounds) {
    if (!look_.durationText) return;
    const QString text = QString::fromStdString(*look_.durationText);
    const QFont font = fontNamed("ClashDisplay-Regular", 14);
    const QFontMetricsF metrics(font);
    // The text gets 8 points of room on the left and right and 4 above and below, and the badge
    // sits flush in the bottom-right corner.
    const QSizeF size(metrics.horizontalAdvance(text) + 16, metrics.height() + 8);
    const QRectF badge(bounds.right() - size.width(), bounds.bottom() - size.height(), size.width(), size.height());
    painter.save();
    // The clip is set inside save and restore, otherwise it would also cut the corner mark painted
    // next.
    if (look_.clipsDurationBadge) painter.setClipPath(roundedShape(badge, cornerRadius));
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(badge, Qt::AlignCenter, text);
    painter.restore();
}

void GridCardView::paintCorner(QPainter& painter, const QRectF& bounds) {
    // There is no default case, so compilers can warn when a new Corner value is not handled here.
    switch (look_.corner) {
    case GridCardLook::Corner::none: return;
    case GridCardLook::Corner::selectionMark: paintSelectionMark(painter, bounds.topLeft() + QPointF(8, 8)); return;
    case GridCardLook::Corner::videoSymbol:
        // The pixel ratio is passed along so the symbol is made for the screen it is drawn on.
        painter.drawPixmap(bounds.topLeft() + QPointF(8, 4),
                           gridSymbolPixmap("video.fill", {24, 24}, Qt::white, devicePixelRatioF()));
        return;
    case GridCardLook::Corner::stackBadge: paintStackBadge(painter, bounds.topLeft() + QPointF(8, 4)); return;
    }
}

void GridCardView::paintSelectionMark(QPainter& painter, const QPointF& topLeft) {
    const QRectF circle(topLeft, QSizeF(24, 24));
    painter.save();
    painter.setPen(Qt::NoPen);
    if (look_.markSelected) {
        painter.setBrush(assetColor(AssetColor::main));
        painter.drawEllipse(circle);
        // Insetting the 24-point circle by 5 on each side leaves 14 by 14, the size asked of the
        // checkmark, so the symbol is not stretched.
        painter.drawPixmap(circle.adjusted(5, 5, -5, -5).toRect(),
                           gridSymbolPixmap("checkmark", {14, 14}, Qt::black, devicePixelRatioF()));
    } else {
        painter.setBrush(QColor(0, 0, 0, 115));
        painter.drawEllipse(circle);
        painter.setPen(QPen(Qt::white, 1.5));
        painter.setBrush(Qt::NoBrush);
        // Inset by half the 1.5-point pen, so the ring's outer edge meets the edge of the dark
        // disc instead of spilling over it.
        painter.drawEllipse(circle.adjusted(0.75, 0.75, -0.75, -0.75));
    }
    painter.restore();
}

void GridCardView::paintStackBadge(QPainter& painter, const QPointF& topLeft) {
    const QString count = QString::number(look_.stackCount);
    const QFont font = fontNamed("ClashDisplay-Medium", 14);
    const QFontMetricsF metrics(font);
    // The 18-point symbol starts 3 points down, which centres it on the 24-point text line: 3 + 18
    // + 3 = 24. The count begins 4 points to its right.
    const QRectF symbol(topLeft.x(), topLeft.y() + 3, 18, 18);
    const QRectF text(symbol.right() + 4, topLeft.y(), metrics.horizontalAdvance(count) + 1, 24);
    painter.save();
    // A soft dark halo keeps the white badge legible on bright previews.
    painter.setFont(font);
    painter.setPen(QColor(0, 0, 0, 89));
    // Four copies, each shifted by one point, form the halo; they must be drawn before the white
    // count or they would cover it.
    for (const QPointF offset : {QPointF(-1, 0), QPointF(1, 0), QPointF(0, -1), QPointF(0, 1)})
        painter.drawText(text.translated(offset), Qt::AlignVCenter | Qt::AlignLeft, count);
    painter.drawPixmap(symbol.toRect(), gridSymbolPixmap("rectangle.stack.fill", {18, 18}, Qt::white,
                                                         devicePixelRatioF()));
    painter.setPen(Qt::white);
    painter.drawText(text, Qt::AlignVCenter | Qt::AlignLeft, count);
    painter.restore();
}

void GridCardView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) pressed_ = true;
    QWidget::mousePressEvent(event);
}

// A tap needs a left press and a left release that both land on this card, so dragging off before
// letting go cancels it. Releasing any button clears the pressed state, even when no tap follows.
// The base handler runs after onTap, so the callback must not delete the card directly.
void GridCardView::mouseReleaseEvent(QMouseEvent* event) {
    const bool wasPressed = std::exchange(pressed_, false);
    if (event->button() == Qt::LeftButton && wasPressed && rect().contains(event->position().toPoint()) && onTap)
        onTap();
    QWidget::mouseReleaseEvent(event);
}

void GridCardView::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) && onTap) {
        onTap();
        // A key that ran onTap stops here. Other keys, and the activation keys while no onTap is
        // set, go to the base class, which lets the parent handle them.
        return;
    }
    QWidget::keyPressEvent(event);
}

// Qt also sends this event for the keyboard's menu key, not only for a right click. The position
// is global, so a menu can be opened there without mapping coordinates.
void GridCardView::contextMenuEvent(QContextMenuEvent* event) {
    if (onContextMenu) onContextMenu(event->globalPos());
}

} // namespace tw
