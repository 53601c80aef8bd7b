#pragma once

#include "Rendering/Crop/Rect2D.h"

#include <array>
#include <optional>

namespace tw {

// The blur-centre overlay's maths, in view points over the media's frame.
namespace blur_center {

inline constexpr double kCrossArm = 11;     // outer end of each arm from the centre
inline constexpr double kCrossGap = 4;      // inner end of each arm
inline constexpr double kTouchRadius = 34;  // grab distance around the cross-hair
inline constexpr double kSnapDistance = 10; // to the media's middle
inline constexpr double kMinimumRingRadius = 15;

struct Segment {
    Point2D from;
    Point2D to;
    friend bool operator==(const Segment&, const Segment&) = default;
};

// The cross-hair's position for a normalised centre.
Point2D crossPosition(const Rect2D& mediaRect, Point2D center01);
// Up, down, left, right: each arm from the gap to its end.
std::array<Segment, 4> crossSegments(Point2D c);
// The ring's radius in points while it shows; none when it is hidden.
std::optional<double> ringRadius(double clearRadius, const Rect2D& mediaRect, bool isDragging, bool showsRadius);
// Within the grab distance (inclusive) of the cross-hair.
bool grabs(Point2D touch, Point2D cross);

// One pan step: the target clamped into the media, snapped to its middle when near.
struct PanTarget {
    Point2D point;
    bool snapped = false;
};
PanTarget panTarget(Point2D touch, Point2D dragOffset, const Rect2D& mediaRect);
// The normalised centre of a point in the media.
Point2D normalisedCenter(Point2D point, const Rect2D& mediaRect);

} // namespace blur_center

} // namespace tw
