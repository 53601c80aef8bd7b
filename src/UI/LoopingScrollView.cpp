#include "UI/LoopingScrollView.h"

#include <QMouseEvent>

#include <cmath>

namespace tw {

LoopingScrollView::LoopingScrollView(double width, double spacing, int itemsCount, double scrollSpeed,
                                     PageChanged currentPage, CellFactory content, QWidget* parent)
    : QWidget(parent), geometry_{width, spacing, itemsCount}, scrollSpeed_(scrollSpeed),
      pageChanged_(std::move(currentPage)), content_(std::move(content)) {
    // About the display's refresh; the drift is a distance per frame, as on the phone.
    displayLink_.setInterval(16);
    connect(&displayLink_, &QTimer::timeout, this, [this] { advanceFrame(); });
    rebuildCells();
}

void LoopingScrollView::rebuildCells() {
    for (QWidget* cell : cells_) delete cell;
    cells_.clear();
    if (geometry_.itemsCount <= 0 || !content_) return;
    const int total = geometry_.itemsCount + geometry_.repeatingCount(width());
    for (int i = 0; i < total; ++i) {
        QWidget* cell = content_(i % geometry_.itemsCount);
        if (!cell) continue;
        cell->setParent(this);
        cell->setAttribute(Qt::WA_TransparentForMouseEvents);
        cell->show();
        cells_.push_back(cell);
    }
    placeCells();
}

void LoopingScrollView::placeCells() {
    for (std::size_t i = 0; i < cells_.size(); ++i) {
        const double x = static_cast<double>(i) * geometry_.pitch() - offset_;
        const int h = std::min(height(), cells_[i]->sizeHint().height() > 0 ? cells_[i]->sizeHint().height() : height());
        cells_[i]->setGeometry(static_cast<int>(std::lround(x)), (height() - h) / 2,
                               static_cast<int>(std::lround(geometry_.width)), h);
    }
}

void LoopingScrollView::setContentOffset(double x) {
    if (geometry_.itemsCount < 1) return;
    offset_ = geometry_.wrapped(x).value_or(x);
    // The page follows the offset the user sees before the jump, as the strip reports it.
    const auto page = geometry_.page(x);
    if (page != currentPage_) {
        currentPage_ = page;
        if (pageChanged_ && page) pageChanged_(*page);
    }
    placeCells();
}

void LoopingScrollView::advanceFrame() { setContentOffset(offset_ + scrollSpeed_); }

void LoopingScrollView::startAutoScroll() {
    displayLink_.stop();
    if (isUserInteracting_ || !isVisible()) return;
    displayLink_.start();
}

void LoopingScrollView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int wanted = geometry_.itemsCount > 0 ? geometry_.itemsCount + geometry_.repeatingCount(width()) : 0;
    if (wanted != cellCount()) rebuildCells();
    else placeCells();
}

void LoopingScrollView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    startAutoScroll();
}

void LoopingScrollView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // Off screen the strip stops drifting; it resumes when shown again.
    displayLink_.stop();
}

void LoopingScrollView::mousePressEvent(QMouseEvent* event) {
    isUserInteracting_ = true;
    displayLink_.stop();
    dragStartX_ = event->position().x();
    dragStartOffset_ = offset_;
}

void LoopingScrollView::mouseMoveEvent(QMouseEvent* event) {
    if (!isUserInteracting_) return;
    const double x = dragStartOffset_ - (event->position().x() - dragStartX_);
    setContentOffset(x);
    // After a jump the drag continues from the jumped offset.
    dragStartOffset_ += offset_ - x;
}

void LoopingScrollView::mouseReleaseEvent(QMouseEvent*) {
    // A mouse drag has no momentum: the drift resumes at once.
    isUserInteracting_ = false;
    startAutoScroll();
}

} // namespace tw
