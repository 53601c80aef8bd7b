#pragma once

#include "UI/LoopingStripGeometry.h"

#include <QTimer>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

namespace tw {

// A horizontal strip of equally wide cells that never ends: the items once,
// then repeated cells to fill one more width, the offset jumping back or
// forward by a whole cycle whenever it leaves the first cycle. It drifts by
// `scrollSpeed` points per display frame, holds still while the user drags it,
// and reports the item at the leading edge.
//
// Cells come from `content`, called with an item's index; the strip owns them.
class LoopingScrollView : public QWidget {
public:
    using CellFactory = std::function<QWidget*(int index)>;
    using PageChanged = std::function<void(int page)>;

    LoopingScrollView(double width, double spacing, int itemsCount, double scrollSpeed, PageChanged currentPage,
                      CellFactory content, QWidget* parent = nullptr);

    double contentOffset() const { return offset_; }
    // What the scroll view's offset change does: jump into the first cycle, report the page.
    void setContentOffset(double x);
    // One display frame of drift; the live strip runs it from a frame timer.
    void advanceFrame();
    bool isUserInteracting() const { return isUserInteracting_; }
    bool isDrifting() const { return displayLink_.isActive(); }
    int cellCount() const { return static_cast<int>(cells_.size()); }
    std::optional<int> currentPage() const { return currentPage_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void rebuildCells();
    void placeCells();
    void startAutoScroll();

    LoopingStripGeometry geometry_;
    double scrollSpeed_;
    PageChanged pageChanged_;
    CellFactory content_;
    std::vector<QWidget*> cells_;
    double offset_ = 0;
    std::optional<int> currentPage_;
    bool isUserInteracting_ = false;
    double dragStartX_ = 0;
    double dragStartOffset_ = 0;
    QTimer displayLink_;
};

} // namespace tw
