/*
 * Holds the edits to a stored crop and the point mapping between its display and crop frames. A
 * display point is flipped first and then turned, and the way back undoes these steps in reverse
 * order. The rectangle and tilt stay in the crop frame, so turning or flipping the display leaves
 * both as stored.
 */
#include "Rendering/Crop/CropState.h"

#include <algorithm>
#include <cmath>

namespace tw {

namespace {

constexpr double kRectTolerance = 1e-6;

bool near(double a, double b) { return std::abs(a - b) <= kRectTolerance; }

Point2D turn(Point2D p, int q) {
    switch (q) {
    case 1: return {1 - p.y, p.x};
    case 2: return {1 - p.x, 1 - p.y};
    case 3: return {p.y, 1 - p.x};
    default: return p;
    }
}

// Exact inverse of turn for the same q: turn by 1 takes (0, 0) to (1, 0), and this takes it back.
Point2D unturn(Point2D p, int q) {
    switch (q) {
    case 1: return {p.y, 1 - p.x};
    case 2: return {1 - p.x, 1 - p.y};
    case 3: return {1 - p.y, p.x};
    default: return p;
    }
}

} // namespace

const CropState& CropState::identity() {
    static const CropState value;
    return value;
}

bool CropState::isIdentity() const {
    return turns() == 0 && !flipH && !flipV && tilt == 0.0f && near(rect.minX(), 0) && near(rect.minY(), 0) &&
           near(rect.absWidth(), 1) && near(rect.absHeight(), 1);
}

bool CropState::isApproximatelyEqual(const CropState& other) const {
    return (turns() & 1) == (other.turns() & 1) && near(rect.minX(), other.rect.minX()) &&
           near(rect.minY(), other.rect.minY()) && near(rect.absWidth(), other.rect.absWidth()) &&
           near(rect.absHeight(), other.rect.absHeight());
}

void CropState::rotateQuarterTurn() {
    // Masking before adding keeps the sum in range and folds odd values in: -1 counts as 3 and
    // moves on to 0.
    quarterTurns = ((quarterTurns & 3) + 1) & 3;
    if (auto counterpart = rotatedCounterpart(aspect))
        aspect = *counterpart;
    else if (usesSwapFlag(aspect))
        isAspectSwapped = !isAspectSwapped;
    // Flips apply on the display side of the turn, so a quarter turn exchanges their axes. With
    // both or neither set there is nothing to exchange.
    if (flipH != flipV) std::swap(flipH, flipV);
}

void CropState::toggleFlip(bool horizontal) {
    if (horizontal)
        flipH = !flipH;
    else
        flipV = !flipV;
}

void CropState::setDisplayedTilt(float degrees) {
    const float clamped = std::clamp(degrees, -45.0f, 45.0f);
    // A single flip reverses the sense of rotation; two together make a half turn, which keeps it.
    tilt = flipH != flipV ? -clamped : clamped;
}

Point2D CropState::cropPoint(Point2D p) const {
    if (flipH) p.x = 1 - p.x;
    if (flipV) p.y = 1 - p.y;
    return turn(p, turns());
}

Point2D CropState::displayPoint(Point2D p) const {
    p = unturn(p, turns());
    if (flipH) p.x = 1 - p.x;
    if (flipV) p.y = 1 - p.y;
    return p;
}

Rect2D CropState::cropRect(const Rect2D& display) const {
    // Flips and quarter turns keep opposite corners opposite, so two points are enough, though
    // which one holds the minimum may change.
    return Rect2D::spanning(cropPoint({display.minX(), display.minY()}), cropPoint({display.maxX(), display.maxY()}));
}

Rect2D CropState::displayRect(const Rect2D& crop) const {
    return Rect2D::spanning(displayPoint({crop.minX(), crop.minY()}), displayPoint({crop.maxX(), crop.maxY()}));
}

} // namespace tw
