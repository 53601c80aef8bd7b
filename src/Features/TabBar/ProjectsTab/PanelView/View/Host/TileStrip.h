#pragma once

#include "Features/TabBar/ProjectsTab/PanelView/View/Host/TileFlowLayout.h"
#include "UI/MainScheduler.h"

#include <QPoint>
#include <QPointer>
#include <QScrollArea>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tw {

// The look panel's scrolling strips (categories, tiles): cells made by the
// owner for each item, placed by a flow layout, a click selecting the item
// under it, a long press (0.5 s held) naming it instead, and, where enabled,
// horizontal swipes. Cells take no pointer input unless they ask for it (the
// add tile handles its own click).
class TileStrip : public QScrollArea {
public:
    static constexpr Clock::Duration longPressDuration = std::chrono::milliseconds(500);
    static constexpr int swipeDistance = 40;

    enum class Swipe { left, right };

    explicit TileStrip(QWidget* parent, std::shared_ptr<MainScheduler> scheduler);

    TileFlowLayout flow;
    std::function<int()> numberOfItems;
    std::function<TileFlowLayout::Size(int)> sizeForItem;
    std::function<QWidget*(int item, QWidget* parent)> cellForItem;
    std::function<void(int)> onSelect;
    std::function<void(int)> onLongPress;
    std::function<void(Swipe)> onSwipe;
    // Told when a press begins and ends on a cell, for its press feedback.
    std::function<void(QWidget* cell, bool highlighted)> onHighlight;
    bool swipesEnabled = false;

    // Makes every cell again and lays them out.
    void reloadData();
    // Places the cells again (after a size, spacing or direction change).
    void invalidateLayout();
    int itemCount() const { return static_cast<int>(cells_.size()); }
    QWidget* cell(int item) const;
    const std::vector<QWidget*>& cells() const { return cells_; }
    std::optional<int> item(QWidget* cell) const;
    // The item under a point of this strip's viewport.
    std::optional<int> itemAt(QPoint viewportPoint) const;
    QRect frameOf(int item) const;
    // Centres the item along the scrolling axis; false for an item past the list.
    bool scrollToItem(int item, bool animated);
    void setContentOffset(QPoint offset);
    QPoint contentOffset() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void press(QPoint viewportPoint);
    void release(QPoint viewportPoint);
    void move(QPoint viewportPoint);
    void endHighlight();

    std::shared_ptr<MainScheduler> scheduler_;
    QWidget* content_;
    std::vector<QWidget*> cells_;
    TileFlowLayout::Result placed_;
    std::optional<QPoint> pressAt_;
    std::optional<int> pressedItem_;
    bool longPressed_ = false;
    bool moved_ = false;
    unsigned pressGeneration_ = 0;
};

} // namespace tw
