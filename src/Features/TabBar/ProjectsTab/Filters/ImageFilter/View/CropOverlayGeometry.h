#pragma once

#include "Rendering/Crop/CropGeometry.h"
#include "Rendering/Crop/CropState.h"
#include "Rendering/Crop/Rect2D.h"

#include <array>
#include <optional>
#include <span>
#include <vector>

namespace tw {

// The crop overlay's maths. View space is points in the overlay; displayed
// space is normalised over the media as shown (turns and flips applied);
// stored space is the crop rectangle's own.
namespace crop_overlay {

inline constexpr double kCornerHitRadius = 30;
inline constexpr double kEdgeHitDistance = 22;
inline constexpr double kMinimumDragSide = 0.02;
inline constexpr double kBarThickness = 3;
inline constexpr double kCornerArm = 23;
inline constexpr double kSideBar = 20;

struct Handle {
    enum class Kind { corner, edge, body };
    Kind kind = Kind::body;
    int x = 0; // corner: 0 the min-x column, 1 the max-x one
    int y = 0; // corner: 0 the top row, 1 the bottom one
    bool horizontal = false; // edge: the top or bottom side
    bool isMax = false;      // edge: the bottom or right side

    static Handle corner(int x, int y) { return {Kind::corner, x, y, false, false}; }
    static Handle edge(bool horizontal, bool isMax) { return {Kind::edge, 0, 0, horizontal, isMax}; }
    static Handle body() { return {}; }
    friend bool operator==(const Handle&, const Handle&) = default;
};

struct Segment {
    Point2D from;
    Point2D to;
    friend bool operator==(const Segment&, const Segment&) = default;
};

// The crop box in view space; the zero rectangle without a geometry.
Rect2D cropBox(const std::optional<CropGeometry>& geometry, const CropState& crop, const Rect2D& mediaRect);
// The handle under a view point: the nearest corner, else the nearest side,
// else the body; none outside every grab zone.
std::optional<Handle> handleAt(const Rect2D& box, Point2D p);
// The width-to-height ratio a normalised displayed rectangle must have for the
// aspect choice; none while the aspect is free.
std::optional<double> aspectFactor(const std::optional<CropGeometry>& geometry, const CropState& crop);
// The displayed rectangle a drag by (dx, dy) gives from the one at its start.
Rect2D dragRect(const Handle& handle, const Rect2D& start, double dx, double dy, std::optional<double> factor);
// The new stored rectangle of one drag step, kept valid by the crop model: a
// limit on one axis does not stop the body or a free corner on the other.
Rect2D movedRect(const Handle& handle, const CropGeometry& geometry, const Rect2D& startDisplayed,
                 const Rect2D& lastStored, double dx, double dy, std::optional<double> factor);

// The twelve handle bars just outside the box: four L-shaped corners of two
// bars each, then the side bars top, bottom, left, right.
std::array<Rect2D, 12> handleBars(const Rect2D& box);
// For each fraction a vertical then a horizontal line across the box.
std::vector<Segment> gridSegments(const Rect2D& box, std::span<const double> fractions);

// The vertical-video mock-up's parts inside the box.
struct ReelGuideLayout {
    Rect2D topBand, bottomBand, leftBand, rightBand, safeArea;
    double topLabelCentreY = 0; // the label is centred in the top band
    double bottomLabelTop = 0;
    double symbolCentreX = 0;
    std::array<double, 4> symbolTops{};
    std::array<Rect2D, 2> captionLines;
};
ReelGuideLayout reelGuideLayout(const Rect2D& bounds);

} // namespace crop_overlay

} // namespace tw
