/*
 * Keeps a zoom factor and an offset for one child widget and turns them into that child's
 * geometry. Wheel, drag and programmatic changes alter the two values, then placeContent clamps
 * the offset and moves the child before the owner's callback runs, so the callback reads settled
 * values. Changing the inset or resizing the view re-places the content without a callback.
 */
#include "Features/TabBar/ProjectsTab/Filters/ImageFilter/View/Screen/EditorScrollView.h"

#include <QMouseEvent>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace tw {

EditorScrollView::EditorScrollView(QWidget* parent) : QWidget(parent), content_(new QWidget(this)) {
    content_->setAttribute(Qt::WA_TranslucentBackground);
}

QSizeF EditorScrollView::contentSize() const { return QSizeF(width() * zoom_, height() * zoom_); }

void EditorScrollView::setZoomScale(double scale) { setZoomScale(scale, QPointF(width() / 2.0, height() / 2.0)); }

void EditorScrollView::setZoomScale(double scale, QPointF anchor) {
    const double clamped = std::clamp(scale, minimumZoomScale, maximumZoomScale);
    if (std::abs(clamped - zoom_) < 1e-9) return;
    // The content point under the anchor, at zoom 1, is kept fixed: from zoom 1 and offset 0,
    // doubling about x = 200 gives offset 200 * 2 - 200 = 200.
    const QPointF held = (offset_ + anchor) / zoom_;
    zoom_ = clamped;
    offset_ = held * zoom_ - anchor;
    placeContent();
    if (onZoom) onZoom();
}

void EditorScrollView::setContentInset(EdgeInsets inset) {
    inset_ = inset;
    placeContent();
}

void EditorScrollView::setContentOffset(QPointF offset) {
    offset_ = offset;
    placeContent();
    if (onScroll) onScroll();
}

void EditorScrollView::zoomToRect(const QRectF& rect) {
    if (rect.width() <= 0 || rect.height() <= 0) return;
    const double scale = std::clamp(std::min(width() / rect.width(), height() / rect.height()), minimumZoomScale,
                                    maximumZoomScale);
    zoom_ = scale;
    offset_ = rect.center() * scale - QPointF(width() / 2.0, height() / 2.0);
    placeContent();
    if (onZoom) onZoom();
}

void EditorScrollView::placeContent() {
    const QSizeF size = contentSize();
    // The offset stays where a scroll view lets it: from -inset to content + inset - bounds.
    const double maxX = std::max(-inset_.left, size.width() + inset_.right - width());
    // The outer max keeps the upper bound from falling below the lower one, which std::clamp
    // requires. A 200-point content in a 400-point view with insets of 100 gets -100 for both
    // bounds, so it sits centred.
    const double maxY = std::max(-inset_.top, size.height() + inset_.bottom - height());
    offset_.setX(std::clamp(offset_.x(), -inset_.left, maxX));
    offset_.setY(std::clamp(offset_.y(), -inset_.top, maxY));
    content_->setGeometry(QRectF(-offset_, size).toRect());
}

void EditorScrollView::resizeEvent(QResizeEvent*) { placeContent(); }

void EditorScrollView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && panEnabled) dragFrom_ = event->position();
}

void EditorScrollView::mouseMoveEvent(QMouseEvent* event) {
    if (!dragFrom_ || !panEnabled) return;
    const QPointF delta = event->position() - *dragFrom_;
    // Moving the start point along makes the next delta cover one step only.
    dragFrom_ = event->position();
    setContentOffset(offset_ - delta);
}

void EditorScrollView::mouseReleaseEvent(QMouseEvent*) { dragFrom_.reset(); }

void EditorScrollView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (doubleTapEnabled && onDoubleTap) onDoubleTap((event->position() + offset_) / zoom_);
}

void EditorScrollView::wheelEvent(QWheelEvent* event) {
    if (!(event->modifiers() & Qt::ControlModifier)) {
        if (panEnabled) setContentOffset(offset_ - event->pixelDelta());
        return;
    }
    if (!pinchEnabled) return;
    // A wheel step of 120 multiplies the zoom by about 1.2, and -120 undoes it.
    setZoomScale(zoom_ * std::pow(1.0015, event->angleDelta().y()), event->position());
}

} // namespace tw
