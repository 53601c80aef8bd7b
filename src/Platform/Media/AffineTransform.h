#pragma once

#include "Platform/Media/MediaGeometry.h"

namespace tw {

// A 2-D affine map in the row-vector convention of movie track matrices:
// (x, y) -> (a·x + c·y + tx, b·x + d·y + ty).
struct AffineTransform {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static constexpr AffineTransform identity() { return {}; }
    // Counter-clockwise in a y-up frame, which is clockwise on screen (y down).
    static AffineTransform rotation(double radians);
    static AffineTransform translation(double x, double y) { return {1, 0, 0, 1, x, y}; }
    static AffineTransform scale(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }

    bool isIdentity() const { return *this == identity(); }
    MediaPoint apply(MediaPoint p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // The linear part only, as for a size: signs are kept.
    MediaSize applyToSize(MediaSize s) const { return {a * s.width + c * s.height, b * s.width + d * s.height}; }
    // This transform, then `next`.
    AffineTransform concatenating(const AffineTransform& next) const;
    // Whole quarter turns only (0..3, clockwise on screen), or -1 for any other linear part.
    int quarterTurns() const;

    friend bool operator==(const AffineTransform&, const AffineTransform&) = default;
};

} // namespace tw
