#include "Features/TabBar/ProjectsTab/Filters/ImageFilter/View/BlurCenterGeometry.h"

#include <algorithm>
#include <cmath>

namespace tw::blur_center {

Point2D crossPosition(const Rect2D& mediaRect, Point2D center01) {
    return {mediaRect.x + center01.x * mediaRect.width, mediaRect.y + center01.y * mediaRect.height};
}

std::array<Segment, 4> crossSegments(Point2D c) {
    return {Segment{{c.x, c.y - kCrossGap}, {c.x, c.y - kCrossArm}},
            Segment{{c.x, c.y + kCrossGap}, {c.x, c.y + kCrossArm}},
            Segment{{c.x - kCrossGap, c.y}, {c.x - kCrossArm, c.y}},
            Segment{{c.x + kCrossGap, c.y}, {c.x + kCrossArm, c.y}}};
}

std::optional<double> ringRadius(double clearRadius, const Rect2D& mediaRect, bool isDragging, bool showsRadius) {
    const double r = clearRadius * mediaRect.height;
    if (!(isDragging || showsRadius) || !(r > kMinimumRingRadius)) return std::nullopt;
    return r;
}

bool grabs(Point2D touch, Point2D cross) { return std::hypot(touch.x - cross.x, touch.y - cross.y) <= kTouchRadius; }

PanTarget panTarget(Point2D touch, Point2D dragOffset, const Rect2D& mediaRect) {
    // The lower bound first, so a media frame narrower than nothing still gives a point.
    Point2D t{std::min(std::max(touch.x - dragOffset.x, mediaRect.minX()), mediaRect.maxX()),
              std::min(std::max(touch.y - dragOffset.y, mediaRect.minY()), mediaRect.maxY())};
    const Point2D middle = mediaRect.centre();
    if (std::hypot(t.x - middle.x, t.y - middle.y) <= kSnapDistance) return {middle, true};
    return {t, false};
}

Point2D normalisedCenter(Point2D point, const Rect2D& mediaRect) {
    // An empty frame has no inside to measure against: the middle rather than a non-finite centre.
    if (!(mediaRect.width > 0) || !(mediaRect.height > 0)) return {0.5, 0.5};
    return {(point.x - mediaRect.x) / mediaRect.width, (point.y - mediaRect.y) / mediaRect.height};
}

} // namespace tw::blur_center
