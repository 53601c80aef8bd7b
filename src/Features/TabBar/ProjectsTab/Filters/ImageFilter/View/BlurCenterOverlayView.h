#pragma once

#include "Features/TabBar/ProjectsTab/Filters/ImageFilter/View/BlurCenterGeometry.h"

#include <QWidget>

#include <functional>
#include <optional>

namespace tw {

// The motion blur's centre over the media: a small cross-hair, and while the
// user adjusts, a dashed ring for the clear zone. Dragging the cross-hair moves
// the centre (it snaps to the middle); a double click puts it back in the
// middle. The owner assigns the properties and calls updateLayers(); edits
// come back through the closures, which the screens send as the panel's
// setBlurCenter and sliderFilterIntensityChanged.
class BlurCenterOverlayView : public QWidget {
public:
    explicit BlurCenterOverlayView(QWidget* parent = nullptr);

    std::function<void(Point2D)> onCenterChanged;
    std::function<void(bool)> onEditingChanged;
    // One selection tick; the desktop has no actuator, so it is a hook only.
    std::function<void()> onSelectionTick;

    bool isActive = false;
    Rect2D mediaRect;
    Point2D center01{0.5, 0.5};
    double clearRadius = 0; // a fraction of the media's height
    bool isDragging = false;
    Point2D dragOffset;
    bool isSnapped = false;
    bool showsRadius = false;

    void updateLayers();
    // Presses land here only near the cross-hair while active; the rest fall
    // through to the widgets beneath (the overlay's mask is that disk).
    bool pointInside(QPointF point) const;
    void moveCenter(Point2D to);

    // What the layers show, for tests.
    const std::optional<std::array<blur_center::Segment, 4>>& crossPath() const { return cross_; }
    std::optional<double> shownRingRadius() const { return ring_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void panBegan(Point2D at);
    void panChanged(Point2D at);
    void panEnded();
    void doubleTapped();
    void tick() const;
    void updateHitArea(Point2D cross);

    std::optional<Point2D> pressedAt_;
    std::optional<std::array<blur_center::Segment, 4>> cross_;
    std::optional<double> ring_;
};

} // namespace tw
