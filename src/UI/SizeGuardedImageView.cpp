/*
 * Holds a picture back until this view is large enough and the canvas has its size, then hands it
 * over. Size changes and early pictures both ask for a layout through one posted event, and that
 * pass sizes the canvas before it delivers what waits. An empty image skips the wait and drops any
 * waiting picture.
 */
#include "UI/SizeGuardedImageView.h"

#include <QCoreApplication>
#include <QEvent>

#include <cmath>

namespace tw {

SizeGuardedImageView::SizeGuardedImageView(QWidget* parent) : QWidget(parent), imageView_(new ImageCanvas(this)) {
    imageView_->setFrame(QRectF());
}

void SizeGuardedImageView::applyImage(std::optional<Image> image, Completion completion) {
    if (image && (!isUsable(bounds_) || imageView_->boundsSize() != bounds_)) {
        // A newer picture replaces the waiting one; the older completion is dropped.
        pendingImage_ = std::move(image);
        pendingCompletion_ = std::move(completion);
        hasPendingImage_ = true;
        setNeedsLayout();
        return;
    }
    hasPendingImage_ = false;
    pendingImage_.reset();
    pendingCompletion_ = {};
    imageView_->setImage(std::move(image), std::move(completion));
}

void SizeGuardedImageView::setBounds(QSizeF size) {
    if (size == bounds_) return;
    bounds_ = size;
    // Rounded up so the widget covers fractional bounds: 100.4 x 50 gives 101 x 50. bounds_ is
    // stored first, so the resize event finds matching ceilings and keeps the fraction.
    const QSize covering(static_cast<int>(std::ceil(size.width())), static_cast<int>(std::ceil(size.height())));
    if (covering != QWidget::size()) resize(covering);
    setNeedsLayout();
}

void SizeGuardedImageView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // An ordinary resize from a layout gives whole points.
    const QSizeF whole(width(), height());
    if (std::ceil(bounds_.width()) != whole.width() || std::ceil(bounds_.height()) != whole.height()) bounds_ = whole;
    setNeedsLayout();
}

void SizeGuardedImageView::setNeedsLayout() {
    if (layoutPosted_) return;
    layoutPosted_ = true;
    QCoreApplication::postEvent(this, new QEvent(QEvent::LayoutRequest));
}

bool SizeGuardedImageView::event(QEvent* event) {
    if (event->type() == QEvent::LayoutRequest && layoutPosted_) {
        // Cleared before the pass, so a layout asked for during it posts a new event.
        layoutPosted_ = false;
        layoutSubviews();
    }
    return QWidget::event(event);
}

void SizeGuardedImageView::layoutSubviews() {
    if (!isUsable(bounds_)) return;
    imageView_->setFrame(QRectF(QPointF(0, 0), bounds_));
    if (!hasPendingImage_) return;
    auto image = std::move(pendingImage_);
    auto completion = std::move(pendingCompletion_);
    // Emptied before the canvas is called, so a picture queued from the completion is not wiped
    // here.
    hasPendingImage_ = false;
    pendingImage_.reset();
    pendingCompletion_ = {};
    imageView_->setImage(std::move(image), std::move(completion));
}

} // namespace tw
