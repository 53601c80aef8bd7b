#pragma once

#include "Features/TabBar/ProjectsTab/Filters/ImageFilter/View/Screen/EditorLayout.h"

#include <QWidget>

#include <functional>
#include <optional>

namespace tw {

// The zoomable area of the photo editor: one content view the size of the
// area at zoom 1, scaled about the content's origin, offset by dragging and
// padded by a content inset (which centres a zoomed-out picture). The owner
// lays the content's children over the content, so a zoom magnifies them. Zoom and
// offset are clamped to the area as a scroll view clamps them; `onZoom` and
// `onScroll` report every change the way a scroll view's delegate hears it.
class EditorScrollView : public QWidget {
public:
    explicit EditorScrollView(QWidget* parent = nullptr);

    QWidget* contentView() const { return content_; }

    double minimumZoomScale = 0.4;
    double maximumZoomScale = 4.0;
    // Pinching (the wheel with Ctrl) and dragging; the screen turns them off.
    bool pinchEnabled = true;
    bool panEnabled = true;
    bool doubleTapEnabled = true;
    std::function<void()> onZoom;
    std::function<void()> onScroll;
    std::function<void(QPointF inContent)> onDoubleTap;

    double zoomScale() const { return zoom_; }
    // About the visible centre.
    void setZoomScale(double scale);
    // About `anchor` (in this view's coordinates): the content under it stays
    // under it, as under the fingers of a pinch.
    void setZoomScale(double scale, QPointF anchor);
    QSizeF contentSize() const;
    EdgeInsets contentInset() const { return inset_; }
    void setContentInset(EdgeInsets inset);
    QPointF contentOffset() const { return offset_; }
    void setContentOffset(QPointF offset);
    // Zooms so that `rect` (content coordinates at zoom 1) fills the area, centred on it.
    void zoomToRect(const QRectF& rect);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void placeContent();

    QWidget* content_;
    double zoom_ = 1;
    EdgeInsets inset_;
    QPointF offset_;
    std::optional<QPointF> dragFrom_;
};

} // namespace tw
