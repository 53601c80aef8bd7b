#include "Features/TabBar/ProjectsTab/Filters/ImageFilter/View/BlurCenterOverlayView.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>

#include <cmath>

namespace tw {

namespace {

Point2D toPoint(QPointF p) { return {p.x(), p.y()}; }
QPointF toQt(Point2D p) { return {p.x, p.y}; }

} // namespace

BlurCenterOverlayView::BlurCenterOverlayView(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_NoSystemBackground);
    setAutoFillBackground(false);
    hide();
}

void BlurCenterOverlayView::updateLayers() {
    if (!isActive) return;
    const Point2D c = blur_center::crossPosition(mediaRect, center01);
    cross_ = blur_center::crossSegments(c);
    ring_ = blur_center::ringRadius(clearRadius, mediaRect, isDragging, showsRadius);
    updateHitArea(c);
    update();
}

// The overlay lies over the whole picture, but a widget takes no mouse events
// outside its mask: only the grab disk around the cross-hair is its own, so a
// press anywhere else reaches the picture beneath (compare, pan, zoom). While
// the ring shows (a drag, or the radius slider in use) the whole overlay is
// drawn and the mask goes.
void BlurCenterOverlayView::updateHitArea(Point2D cross) {
    if (ring_) {
        clearMask();
        return;
    }
    const int reach = static_cast<int>(std::ceil(blur_center::kTouchRadius)) + 1;
    const QPoint c(static_cast<int>(std::lround(cross.x)), static_cast<int>(std::lround(cross.y)));
    setMask(QRegion(QRect(c - QPoint(reach, reach), QSize(2 * reach + 1, 2 * reach + 1)), QRegion::Ellipse));
}

bool BlurCenterOverlayView::pointInside(QPointF point) const {
    return isActive && blur_center::grabs(toPoint(point), blur_center::crossPosition(mediaRect, center01));
}

void BlurCenterOverlayView::moveCenter(Point2D to) {
    center01 = blur_center::normalisedCenter(to, mediaRect);
    updateLayers();
    if (onCenterChanged) onCenterChanged(center01);
}

void BlurCenterOverlayView::tick() const {
    if (onSelectionTick) onSelectionTick();
}

void BlurCenterOverlayView::panBegan(Point2D at) {
    isDragging = true;
    const Point2D c = blur_center::crossPosition(mediaRect, center01);
    dragOffset = {at.x - c.x, at.y - c.y};
    isSnapped = false;
    updateLayers();
    if (onEditingChanged) onEditingChanged(true);
}

void BlurCenterOverlayView::panChanged(Point2D at) {
    const blur_center::PanTarget target = blur_center::panTarget(at, dragOffset, mediaRect);
    if (target.snapped != isSnapped) {
        isSnapped = target.snapped;
        if (isSnapped) tick();
    }
    moveCenter(target.point);
}

void BlurCenterOverlayView::panEnded() {
    if (!isDragging) return;
    isDragging = false;
    updateLayers();
    if (onEditingChanged) onEditingChanged(false);
}

void BlurCenterOverlayView::doubleTapped() {
    tick();
    if (onEditingChanged) onEditingChanged(true);
    center01 = {0.5, 0.5};
    updateLayers();
    if (onCenterChanged) onCenterChanged(center01);
    if (onEditingChanged) onEditingChanged(false);
}

void BlurCenterOverlayView::mousePressEvent(QMouseEvent* event) {
    if (!pointInside(event->position())) {
        event->ignore();
        return;
    }
    pressedAt_ = toPoint(event->position());
}

void BlurCenterOverlayView::mouseMoveEvent(QMouseEvent* event) {
    if (!pressedAt_) {
        event->ignore();
        return;
    }
    // The pan begins with the first movement, measured from where the press landed.
    if (!isDragging) panBegan(*pressedAt_);
    panChanged(toPoint(event->position()));
}

void BlurCenterOverlayView::mouseReleaseEvent(QMouseEvent* event) {
    if (!pressedAt_) {
        event->ignore();
        return;
    }
    pressedAt_.reset();
    panEnded();
}

void BlurCenterOverlayView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (!pointInside(event->position())) {
        event->ignore();
        return;
    }
    pressedAt_.reset();
    doubleTapped();
}

void BlurCenterOverlayView::paintEvent(QPaintEvent*) {
    if (!isActive || !cross_) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (ring_) {
        painter.save();
        painter.setClipRect(QRectF(mediaRect.x, mediaRect.y, mediaRect.width, mediaRect.height));
        QPen ring(QColor::fromRgbF(1, 1, 1, 0.4), 1);
        ring.setDashPattern({2, 5});
        ring.setCapStyle(Qt::RoundCap);
        painter.setPen(ring);
        painter.setBrush(Qt::NoBrush);
        const Point2D c = blur_center::crossPosition(mediaRect, center01);
        painter.drawEllipse(toQt(c), *ring_, *ring_);
        painter.restore();
    }
    const auto drawCross = [&](const QColor& colour, double width) {
        QPen pen(colour, width);
        pen.setCapStyle(Qt::RoundCap);
        painter.setPen(pen);
        for (const auto& s : *cross_) painter.drawLine(toQt(s.from), toQt(s.to));
    };
    // A soft dark halo stands in for the drop shadow, so the cross reads on white.
    drawCross(QColor::fromRgbF(0, 0, 0, 0.35), 1.25 + 3.0);
    drawCross(QColor::fromRgbF(1, 1, 1, 0.85), 1.25);
}

} // namespace tw
