#pragma once

#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/View/TrimBarGeometry.h"
#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/View/TrimBarModel.h"
#include "UI/AccessibleControl.h"
#include "UI/MainScheduler.h"

#include <QImage>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tw {

// The strip of the trim mode: a filmstrip, two handles bounding the kept
// range, the dimmed outside and the playhead. It turns one-finger drags into
// handle and playhead times and reports them (so do the steps of its start,
// end and playhead elements through assistive technology); it never edits its own model,
// its owner writes the model back once the store has applied the move. A
// handle held still for 0.6 s zooms the window to three seconds around it.
//
// The widget reaches `touchSlack` points beyond the bar on each side, so a
// handle can be grabbed a little outside; the bar is drawn inside that margin.
class TrimBarView : public QWidget, public AccessibleControl {
public:
    static constexpr int touchSlack = static_cast<int>(TrimBarGeometry::outsideSlack);
    static constexpr auto holdToZoom = std::chrono::milliseconds(600);

    explicit TrimBarView(QWidget* parent = nullptr,
                         std::shared_ptr<MainScheduler> scheduler = MainScheduler::shared());

    TrimBarModel model;
    double tileAspect = 16.0 / 9.0;
    std::function<void(std::optional<TrimDragTarget>)> onDragChanged;
    std::function<void(TrimDragTarget, double)> onHandleMoved;
    std::function<void(double)> onPlayheadMoved;
    std::function<void(TrimDragTarget, bool forward)> onHandleNudged;
    std::function<void(TrimWindow)> onWindowChanged;
    // The selection tick of the clamp; the desktop has no haptics by default.
    std::function<void()> onSelectionFeedback;

    // The bar's own width, without the touch margins.
    double barWidth() const;
    TrimBarGeometry geometry() const { return TrimBarGeometry(barWidth(), window_); }
    TrimWindow timeWindow() const { return window_; }
    bool isZoomed() const { return zoomed_; }
    std::optional<TrimDragTarget> dragTarget() const { return target_; }

    int tileCount() const { return geometry().tileCount(tileAspect); }
    MediaSize tilePixelSize() const;
    // Makes `tileCount()` empty tiles unless there are that many already.
    void prepareTileViews();
    void setTile(const QImage& image, int index);
    const std::vector<QImage>& tiles() const { return tiles_; }

    // What the adjustable accessibility elements do and show.
    void accessibilityAdjust(TrimDragTarget element, bool forward);
    std::string accessibilityValue(TrimDragTarget element) const;
    // The bar groups its three adjustable elements: start, end and playhead.
    QAccessible::Role accessibleRole() const override { return QAccessible::Grouping; }
    std::vector<AccessiblePart> accessibleParts() const override;
    void stepAccessiblePart(int index, bool forward) override;

    // Reads the model (the window follows the clip unless zoomed) and redraws.
    void refresh();
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    double barX(const QMouseEvent* event) const;
    void touchBegan(double x);
    void touchMoved(double x);
    void touchEnded(double x, bool completed);
    void drag(double x);
    void restartHoldTimer();
    void holdFired();
    void setZoomed(bool zoomed, double time, double x);
    double heldTime() const;

    std::shared_ptr<MainScheduler> scheduler_;
    TrimWindow window_;
    bool zoomed_ = false;
    std::optional<TrimDragTarget> target_;
    double grabOffset_ = 0;
    double lastPanX_ = 0;
    double touchDownX_ = 0;
    bool playheadArmed_ = false;
    ClampFeedback clamp_;
    // Bumped to void a pending hold timer.
    int holdGeneration_ = 0;
    std::vector<QImage> tiles_;
};

} // namespace tw
