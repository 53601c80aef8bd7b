#pragma once

#include "Features/TabBar/ProjectsTab/PanelView/View/CurvePath.h"
#include "Platform/Foundation/UUID.h"

#include <functional>
#include <optional>
#include <vector>

namespace tw {

// The editing gestures of the curve canvas, apart from the toolkit: one drag
// (its change handler runs from touch-down on) that takes the nearest point
// within reach, or inserts a point on the curve after a short movement from an
// empty place; double taps remove inner points. A point drag is a precision
// drag: it moves by a gain of the finger's travel that grows with its speed.
class CurveCanvasInteraction {
public:
    struct Configuration {
        double horizontalPadding = 8;
        double verticalPadding = 8;
        double hitRadius = 22;
        double fineGain = 0.4;
        double coarseGain = 1.0;
        double fineSpeed = 150;
        double coarseSpeed = 1200;
        double speedSmoothing = 0.25;
        double tapSlop = 4;
        double doubleTapInterval = 0.35; // seconds
        double minPointSpacing = 0.01;   // normalised x
    };

    // Where the canvas reads and writes the edited curve and the dragged point:
    // every edit writes a whole new list.
    struct Bindings {
        std::function<std::vector<CurvePoint>()> points;
        std::function<void(std::vector<CurvePoint>)> setPoints;
        std::function<void(std::optional<UUID>)> setDraggedPointId;
        std::function<void()> onDragStart;
        std::function<void()> onDragEnd;
    };

    // One event of the drag, in canvas coordinates. The predicted end is where
    // the drag would come to rest if released now; the speed sample is four
    // times the remaining travel, so the speeds above are points per second
    // when the prediction looks a quarter of a second ahead.
    struct DragValue {
        CanvasPoint startLocation;
        CanvasPoint location;
        CanvasPoint predictedEndLocation;
        double time = 0; // seconds
        double translationWidth() const { return location.x - startLocation.x; }
        double translationHeight() const { return location.y - startLocation.y; }
    };

    struct DragSession {
        UUID pointId;
        CanvasPoint position; // normalised, y up
        CanvasPoint lastTranslation;
        double lastTime = 0;
        double smoothedSpeed = 0;
        double maxDistance = 0;
    };

    struct LastTap {
        UUID pointId;
        double time = 0;
    };

    CurveCanvasInteraction(Configuration configuration, Bindings bindings);

    void changed(const DragValue& value, CanvasSize canvasSize);
    void ended(const DragValue& value);

    const std::optional<DragSession>& drag() const { return drag_; }
    const std::optional<CanvasPoint>& pendingInsertStart() const { return pendingInsertStart_; }
    const Configuration& configuration() const { return configuration_; }

    // The inner area that the curve is laid out in.
    CanvasSize innerSize(CanvasSize canvasSize) const;
    // The nearest point within the hit radius of a location; ties keep the earlier.
    std::optional<UUID> hitTest(CanvasPoint location, CanvasSize inner) const;
    // Inserts a point on the current curve at the location's input level; the
    // new id, or none when it would lie too close to the ends or another point.
    std::optional<UUID> insert(CanvasPoint location, CanvasSize inner);
    // Moves the point at `index` to (x, y), kept in 0...1 and, for inner points,
    // minPointSpacing from its neighbours; the ends stay at x 0 and 1. Returns
    // where the point went.
    CanvasPoint constrainAndWrite(std::size_t index, double x, double y);
    // Removes an inner point; the two ends stay.
    void remove(const UUID& id);

private:
    void beginDrag(const UUID& id, const DragValue& value);
    void moveStep(const DragValue& value, CanvasSize inner);

    Configuration configuration_;
    Bindings bindings_;
    std::optional<DragSession> drag_;
    std::optional<CanvasPoint> pendingInsertStart_;
    std::optional<LastTap> lastTap_;
};

} // namespace tw
