#pragma once

#include <QMarginsF>
#include <QPointF>
#include <QWidget>

#include <functional>
#include <optional>

namespace tw {

// The zooming viewport that carries the video: one content view whose size at
// zoom 1 the owner sets, a zoom scale between the minimum and the maximum, a
// content offset (the visible origin in the scaled content) and content insets
// that let the content rest away from the edges. The content is drawn at
// minus the offset, as a scrolling viewport does. Control-wheel zooms about
// the cursor and a drag pans while zoomed in, each only while enabled.
class ZoomingScrollView : public QWidget {
public:
    explicit ZoomingScrollView(QWidget* parent = nullptr);

    double minimumZoomScale = 0.4;
    double maximumZoomScale = 4;
    bool pinchEnabled = true;
    bool panEnabled = true;
    // After any change of zoom, offset or inset, and while the user zooms.
    std::function<void()> onScrolled;
    std::function<void(bool zooming)> onZoomingChanged;

    void setContentView(QWidget* content);
    QWidget* contentView() const { return content_; }
    // The content's size at zoom 1.
    void setContentBaseSize(QSizeF size);
    QSizeF contentBaseSize() const { return baseSize_; }
    QSizeF contentSize() const { return baseSize_ * zoom_; }

    double zoomScale() const { return zoom_; }
    // About the visible centre.
    void setZoomScale(double scale);
    // About `anchor` (in this view's coordinates): the content under it stays under it.
    void setZoomScale(double scale, QPointF anchor);
    // Zooms so that `rect` (in the unscaled content's coordinates) fills the view.
    void zoomToRect(const QRectF& rect);

    QMarginsF contentInset() const { return inset_; }
    void setContentInset(const QMarginsF& inset);
    QPointF contentOffset() const { return offset_; }
    void setContentOffset(QPointF offset);
    // Another gesture took the drag that pressed here: the content stops following it.
    void cancelPan() { panFrom_.reset(); }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QPointF clamped(QPointF offset) const;
    void place();

    QWidget* content_ = nullptr;
    QSizeF baseSize_;
    double zoom_ = 1;
    QMarginsF inset_;
    QPointF offset_;
    std::optional<QPointF> panFrom_;
};

} // namespace tw
