#pragma once

#include "Features/TabBar/ProjectsTab/Projects/View/Grid/GridCardLook.h"

#include <QImage>
#include <QWidget>

#include <functional>

namespace tw {

// The card of a grid tile: a gray rounded tile 158 points high, as wide as its
// column, with the preview filling it and the badges and marks of its look.
// A click (or Return and Space while focused) runs `onTap`; a context-menu
// request runs `onContextMenu` with the global position.
class GridCardView : public QWidget {
public:
    static constexpr int cardHeight = 158;
    static constexpr qreal cornerRadius = 8;

    explicit GridCardView(QWidget* parent = nullptr);

    void setLook(GridCardLook look);
    const GridCardLook& look() const { return look_; }

    std::function<void()> onTap;
    std::function<void(QPoint globalPosition)> onContextMenu;

    QSize sizeHint() const override { return {120, cardHeight}; }
    QSize minimumSizeHint() const override { return {10, cardHeight}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void paintPreview(QPainter& painter, const QRectF& bounds);
    void preparePreview(const QRectF& bounds);
    void paintDurationBadge(QPainter& painter, const QRectF& bounds);
    void paintCorner(QPainter& painter, const QRectF& bounds);
    void paintSelectionMark(QPainter& painter, const QPointF& topLeft);
    void paintStackBadge(QPainter& painter, const QPointF& topLeft);

    GridCardLook look_;
    QImage previewImage_;
    bool pressed_ = false;
};

} // namespace tw
