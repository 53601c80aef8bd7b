#pragma once

#include "Rendering/Crop/Rect2D.h"
#include "Rendering/Masks/MaskGeometry.h"

#include <map>
#include <optional>
#include <vector>

namespace tw {

// The grips of a shape mask on the overlay.
enum class MaskHandle { body, resizeRight, resizeLeft, resizeTop, resizeBottom, rotate, feather };

// Turns the touches on a shape mask (rectangle, radial, linear) into new
// geometry and feather: moving, resizing along the mask's own axes, rotating
// by a handle or with two fingers, pinching, and widening the feather by a
// handle. It also places the handles and tells which one lies under a point.
// No views: the editors' mask overlay feeds it the touch points (in the media
// rectangle's own space, points, y down), draws the handles where it says and
// reports `geometry` and `feather` after every step.
//
// The owner writes `viewSize` and `visibleRect` on every pass, overwrites
// `geometry` and `feather` only while `isIdle()`, and calls `endGesture()`
// when the last touch ends or is cancelled.
class MaskGestureController {
public:
    MaskGestureController(MaskGeometry geometry, float feather, Size2D viewSize);

    MaskGeometry geometry;
    float feather = 0;
    Size2D viewSize;
    // The part of the media rectangle's space that is on screen; handles that
    // would fall outside it are pulled in.
    std::optional<Rect2D> visibleRect;

    static constexpr float minHalfSize = 0.02f;
    static constexpr float maxHalfSize = 4.0f;
    static constexpr float maxFeather = 0.7f;
    static constexpr double handleHitRadius = 24;
    static constexpr double cornerGapPoints = 22;
    static constexpr double featherGapPoints = 36;

    // All touches now down, in the order they began. Returns the grabbed handle;
    // none for two fingers (a transform) or when one finger hit nothing.
    std::optional<MaskHandle> beginGesture(const std::vector<Point2D>& points);
    // After a touch moved, began while a gesture runs, or ended while others remain.
    void updateGesture(const std::vector<Point2D>& points);
    void endGesture() { mode_ = Mode{}; }
    bool isIdle() const { return mode_.kind == Mode::none; }
    // The handle a one-finger gesture holds; none otherwise.
    std::optional<MaskHandle> heldHandle() const;
    bool isTransforming() const { return mode_.kind == Mode::transform; }

    std::map<MaskHandle, Point2D> handlePositions() const;
    std::optional<MaskHandle> hitHandle(Point2D point) const;

private:
    struct Mode {
        enum Kind { none, handle, transform } kind = none;
        MaskHandle held = MaskHandle::body;
    };
    struct Local {
        float u = 0, v = 0;   // offset from the centre in media heights
        float lx = 0, ly = 0; // the same in the mask's turned frame
    };

    float width() const;
    float height() const;
    float aspect() const;
    Local local(Point2D p) const;
    Point2D viewPoint(float a, float b) const;
    Point2D cornerOffset() const;
    Point2D keptInView(Point2D p) const;
    bool bodyContains(Point2D p) const;
    void beginTransform(const std::vector<Point2D>& points);
    void applyPinch(Point2D p0, Point2D p1);
    void applyDrag(Point2D p);

    Mode mode_;
    MaskGeometry startGeometry_{{0.5f, 0.5f}, {0.25f, 0.25f}, 0.0f, MaskShape::rectangle};
    float startFeather_ = 0;
    Point2D startPoint_;
    float startSpan_ = 1;
    float startAngle_ = 0;
    float rotateGrabOffset_ = 0;
};

} // namespace tw
