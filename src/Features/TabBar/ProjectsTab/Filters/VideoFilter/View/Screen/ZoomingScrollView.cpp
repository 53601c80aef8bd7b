#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/View/Screen/ZoomingScrollView.h"

#include <QMouseEvent>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace tw {

ZoomingScrollView::ZoomingScrollView(QWidget* parent) : QWidget(parent) {}

void ZoomingScrollView::setContentView(QWidget* content) {
    content_ = content;
    if (content_) content_->setParent(this);
    place();
}

void ZoomingScrollView::setContentBaseSize(QSizeF size) {
    baseSize_ = size;
    offset_ = clamped(offset_);
    place();
}

void ZoomingScrollView::setZoomScale(double scale) { setZoomScale(scale, QPointF(width() / 2.0, height() / 2.0)); }

void ZoomingScrollView::setZoomScale(double scale, QPointF anchor) {
    const double next = std::clamp(scale, minimumZoomScale, maximumZoomScale);
    if (next == zoom_) return;
    const QPointF held = (offset_ + anchor) / zoom_;
    zoom_ = next;
    offset_ = clamped(held * zoom_ - anchor);
    place();
}

void ZoomingScrollView::zoomToRect(const QRectF& rect) {
    if (rect.width() <= 0 || rect.height() <= 0) return;
    zoom_ = std::clamp(std::min(width() / rect.width(), height() / rect.height()), minimumZoomScale, maximumZoomScale);
    const QPointF origin = rect.center() * zoom_ - QPointF(width() / 2.0, height() / 2.0);
    offset_ = clamped(origin);
    place();
}

void ZoomingScrollView::setContentInset(const QMarginsF& inset) {
    inset_ = inset;
    offset_ = clamped(offset_);
    place();
}

void ZoomingScrollView::setContentOffset(QPointF offset) {
    offset_ = clamped(offset);
    place();
}

QPointF ZoomingScrollView::clamped(QPointF offset) const {
    const QSizeF content = contentSize();
    const double minX = -inset_.left();
    const double minY = -inset_.top();
    const double maxX = std::max(minX, content.width() + inset_.right() - width());
    const double maxY = std::max(minY, content.height() + inset_.bottom() - height());
    return {std::clamp(offset.x(), minX, maxX), std::clamp(offset.y(), minY, maxY)};
}

void ZoomingScrollView::place() {
    if (content_) {
        const QSizeF size = contentSize();
        content_->setGeometry(QRectF(-offset_, size).toAlignedRect());
    }
    if (onScrolled) onScrolled();
}

void ZoomingScrollView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    offset_ = clamped(offset_);
    place();
}

void ZoomingScrollView::wheelEvent(QWheelEvent* event) {
    if (!pinchEnabled || !(event->modifiers() & Qt::ControlModifier)) return QWidget::wheelEvent(event);
    if (onZoomingChanged) onZoomingChanged(true);
    setZoomScale(zoom_ * std::pow(1.0015, event->angleDelta().y()), event->position());
    if (onZoomingChanged) onZoomingChanged(false);
    event->accept();
}

void ZoomingScrollView::mousePressEvent(QMouseEvent* event) {
    if (panEnabled && zoom_ > 1 && event->button() == Qt::LeftButton) panFrom_ = event->position();
    QWidget::mousePressEvent(event);
}

void ZoomingScrollView::mouseMoveEvent(QMouseEvent* event) {
    if (panFrom_ && panEnabled) {
        setContentOffset(offset_ - (event->position() - *panFrom_));
        panFrom_ = event->position();
    }
    QWidget::mouseMoveEvent(event);
}

void ZoomingScrollView::mouseReleaseEvent(QMouseEvent* event) {
    panFrom_.reset();
    QWidget::mouseReleaseEvent(event);
}

} // namespace tw
