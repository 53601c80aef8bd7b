#pragma once

#include "Features/TabBar/ProjectsTab/Filters/ImageFilter/View/CropOverlayGeometry.h"

#include <QWidget>

#include <functional>
#include <optional>

namespace tw {

class ReelGuidesView;

// The crop frame over the media while the crop tool is open: the media dimmed
// outside the box, its border, the thirds (and optionally ninths) grid and
// eight handles; for the reel aspect with guides on, a vertical-video mock-up
// inside the box. Dragging a corner, a side or the box gives a new stored
// rectangle that the crop model keeps valid; it is stored in `crop.rect` and
// reported through onRectChanged. The owner assigns the properties and calls
// redraw(); the screens send the panel's cropRectChanged and cropRectEditingChanged.
class CropOverlayView : public QWidget {
public:
    using Handle = crop_overlay::Handle;

    // What the drawing shows; redraw() changes nothing while it stays the same.
    struct DrawnState {
        Rect2D box;
        Rect2D mediaRect;
        bool showsFineGrid = false;
        bool isDragging = false;
        bool showsGuides = false;
        friend bool operator==(const DrawnState&, const DrawnState&) = default;
    };

    explicit CropOverlayView(QWidget* parent = nullptr);

    std::function<void(Rect2D)> onRectChanged;
    std::function<void(bool)> onEditingChanged;
    // One selection tick as a drag starts; a hook only on the desktop.
    std::function<void()> onSelectionTick;

    bool isActive = false;
    CropState crop = CropState::identity();
    Size2D mediaSize;
    Rect2D mediaRect;
    bool showsFineGrid = false;
    std::optional<CropGeometry> geometry;
    std::optional<Handle> activeHandle;
    Point2D touchStart;
    Rect2D startDisplayedRect;
    Rect2D lastStoredRect;

    void redraw();
    Rect2D layoutHandles() const;
    std::optional<Handle> handle(Point2D at) const;
    Rect2D dragRect(const Handle& handle, double dx, double dy) const;

    // The view-space drag, as the mouse events drive it.
    void dragBegan(Point2D at);
    void dragMoved(Point2D at);
    void dragEnded();

    const std::optional<DrawnState>& drawn() const { return drawn_; }
    // How many times redraw() rebuilt the drawing.
    int drawingUpdates() const { return drawingUpdates_; }
    const ReelGuidesView& reelGuides() const { return *reelGuidesView_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    ReelGuidesView* reelGuidesView_;
    std::optional<DrawnState> drawn_;
    int drawingUpdates_ = 0;
};

// The vertical-video app's interface drawn over the crop box: dark bands, the
// safe area, a label, the action symbols and two caption lines. Takes no input.
class ReelGuidesView : public QWidget {
public:
    explicit ReelGuidesView(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace tw
