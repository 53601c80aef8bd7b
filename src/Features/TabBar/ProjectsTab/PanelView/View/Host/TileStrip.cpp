#include "Features/TabBar/ProjectsTab/PanelView/View/Host/TileStrip.h"

#include <QMouseEvent>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace tw {

TileStrip::TileStrip(QWidget* parent, std::shared_ptr<MainScheduler> scheduler)
    : QScrollArea(parent), scheduler_(std::move(scheduler)), content_(new QWidget) {
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(false);
    setWidget(content_);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setStyleSheet("background: transparent;");
    content_->setAttribute(Qt::WA_TranslucentBackground);
    viewport()->setAutoFillBackground(false);
    content_->installEventFilter(this);
}

void TileStrip::reloadData() {
    endHighlight();
    for (QWidget* cell : cells_) {
        cell->hide();
        cell->deleteLater();
    }
    cells_.clear();
    const int count = numberOfItems ? std::max(0, numberOfItems()) : 0;
    for (int i = 0; i < count; ++i) {
        QWidget* made = cellForItem ? cellForItem(i, content_) : new QWidget(content_);
        if (!made) made = new QWidget(content_);
        made->setParent(content_);
        cells_.push_back(made);
    }
    invalidateLayout();
    for (QWidget* cell : cells_) cell->show();
}

void TileStrip::invalidateLayout() {
    std::vector<TileFlowLayout::Size> sizes;
    for (int i = 0; i < itemCount(); ++i)
        sizes.push_back(sizeForItem ? sizeForItem(i) : TileFlowLayout::Size{98, 126});
    const QSize area = viewport()->size();
    placed_ = flow.layout(sizes, area.width(), area.height());
    for (std::size_t i = 0; i < cells_.size(); ++i) {
        const auto& f = placed_.frames[i];
        cells_[i]->setGeometry(QRectF(f.x, f.y, f.width, f.height).toRect());
    }
    const int width = flow.vertical ? area.width() : static_cast<int>(std::ceil(placed_.contentWidth));
    const int height = flow.vertical ? static_cast<int>(std::ceil(placed_.contentHeight)) : area.height();
    content_->resize(std::max(width, 1), std::max(height, 1));
}

QWidget* TileStrip::cell(int item) const {
    if (item < 0 || item >= itemCount()) return nullptr;
    return cells_[static_cast<std::size_t>(item)];
}

std::optional<int> TileStrip::item(QWidget* cell) const {
    const auto at = std::find(cells_.begin(), cells_.end(), cell);
    if (at == cells_.end()) return std::nullopt;
    return static_cast<int>(at - cells_.begin());
}

QRect TileStrip::frameOf(int item) const {
    QWidget* c = cell(item);
    return c ? c->geometry() : QRect();
}

std::optional<int> TileStrip::itemAt(QPoint viewportPoint) const {
    const QPoint inContent = viewportPoint + contentOffset();
    for (int i = 0; i < itemCount(); ++i)
        if (cells_[static_cast<std::size_t>(i)]->geometry().contains(inContent)) return i;
    return std::nullopt;
}

bool TileStrip::scrollToItem(int item, bool) {
    if (item < 0 || item >= itemCount()) return false;
    const double viewportLength = flow.vertical ? viewport()->height() : viewport()->width();
    const double offset = TileFlowLayout::centeringOffset(placed_, item, flow.vertical, viewportLength);
    QScrollBar* bar = flow.vertical ? verticalScrollBar() : horizontalScrollBar();
    bar->setValue(static_cast<int>(std::lround(offset)));
    return true;
}

void TileStrip::setContentOffset(QPoint offset) {
    horizontalScrollBar()->setValue(offset.x());
    verticalScrollBar()->setValue(offset.y());
}

QPoint TileStrip::contentOffset() const { return {horizontalScrollBar()->value(), verticalScrollBar()->value()}; }

void TileStrip::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    invalidateLayout();
}

bool TileStrip::eventFilter(QObject* watched, QEvent* event) {
    if (watched != content_) return QScrollArea::eventFilter(watched, event);
    const auto viewportPoint = [this](QEvent* e) {
        return static_cast<QMouseEvent*>(e)->position().toPoint() - contentOffset();
    };
    switch (event->type()) {
    case QEvent::MouseButtonPress: press(viewportPoint(event)); return true;
    case QEvent::MouseMove: move(viewportPoint(event)); return true;
    case QEvent::MouseButtonRelease: release(viewportPoint(event)); return true;
    default: return QScrollArea::eventFilter(watched, event);
    }
}

void TileStrip::press(QPoint viewportPoint) {
    pressAt_ = viewportPoint;
    pressedItem_ = itemAt(viewportPoint);
    longPressed_ = false;
    moved_ = false;
    const unsigned generation = ++pressGeneration_;
    if (pressedItem_ && onHighlight) onHighlight(cell(*pressedItem_), true);
    scheduler_->schedule(longPressDuration, this, [this, generation] {
        if (generation != pressGeneration_ || !pressAt_ || moved_) return;
        longPressed_ = true;
        endHighlight();
        if (const auto under = itemAt(*pressAt_); under && onLongPress) onLongPress(*under);
    });
}

void TileStrip::move(QPoint viewportPoint) {
    if (!pressAt_) return;
    if ((viewportPoint - *pressAt_).manhattanLength() > 8) {
        moved_ = true;
        endHighlight();
    }
}

void TileStrip::release(QPoint viewportPoint) {
    if (!pressAt_) return;
    const QPoint from = *pressAt_;
    pressAt_.reset();
    ++pressGeneration_;
    endHighlight();
    if (longPressed_) return;
    const QPoint travel = viewportPoint - from;
    if (moved_) {
        if (swipesEnabled && onSwipe && std::abs(travel.x()) >= swipeDistance && std::abs(travel.x()) > 2 * std::abs(travel.y()))
            onSwipe(travel.x() < 0 ? Swipe::left : Swipe::right);
        return;
    }
    if (const auto under = itemAt(viewportPoint); under && onSelect) onSelect(*under);
}

void TileStrip::endHighlight() {
    if (pressedItem_ && onHighlight)
        if (QWidget* c = cell(*pressedItem_)) onHighlight(c, false);
    pressedItem_.reset();
}

} // namespace tw
