#pragma once

#include "Features/TabBar/ProjectsTab/PanelView/Domain/Values/CurvePoint.h"

#include <optional>
#include <span>
#include <vector>

namespace tw {

// A position or a size in the curve canvas, in points, y growing downwards.
struct CanvasPoint {
    double x = 0;
    double y = 0;
    friend bool operator==(const CanvasPoint&, const CanvasPoint&) = default;
};

struct CanvasSize {
    double width = 0;
    double height = 0;
};

// The drawn tone curve: a chain of cubic Bézier segments through the control
// points, laid out in (0, 0)...size with y down. Each segment's controls sit at
// one and two thirds of its width, so x grows linearly with the curve
// parameter and the value at an input level is a direct evaluation. Tangents
// are the neighbours' chord slopes (the chord itself at the ends), limited to
// a slope of 3, and no control point leaves the area vertically.
//
// This is the curve the editor shows; the grade itself is evaluated by
// MonotoneCurve, which never overshoots.
struct CurvePath {
    struct Controls {
        CanvasPoint first;
        CanvasPoint second;
    };
    struct Segment {
        CanvasPoint start;
        CanvasPoint end;
        std::optional<Controls> controls; // none for a straight segment
    };

    std::vector<CurvePoint> points;
    CanvasSize size;

    std::vector<Segment> segments() const { return makeSegments(points, size); }

    static std::vector<Segment> makeSegments(std::span<const CurvePoint> points, CanvasSize size);
    // The curve's output level (0...1, y up) at the normalised input level; no
    // value without segments or with a size that is not positive.
    static std::optional<double> curveValue(double x, std::span<const CurvePoint> points, CanvasSize size);
};

// Points ordered by x, equal x keeping their list order.
std::vector<CurvePoint> sortedByX(std::span<const CurvePoint> points);

} // namespace tw
