#pragma once

#include "Rendering/Crop/CropState.h"
#include "Rendering/Crop/Matrix3x3.h"
#include "Rendering/Masks/Mask.h"

#include <array>
#include <cstdint>
#include <optional>

namespace tw {

// How the source-to-display mapping behaves near one point.
struct LocalTransform {
    bool mirrored = false;
    double scale = 1; // output pixels per source pixel
    double angle = 0; // radians
};

// A crop bound to one source size: the image quad in the crop frame, which
// rectangles are allowed, the warp matrix and the mapping of points and masks.
//
// A crop rectangle from a document may be zero-sized or not finite, which would
// make every matrix here non-finite (a blank or garbage render, masks lost).
// The geometry therefore works with the clamped form of such a rectangle, and
// counts a non-finite tilt as 0; `state` holds the crop as used.
struct CropGeometry {
    CropState state;
    Size2D sourceSize;
    double w = 1; // source width, at least 1
    double h = 1;
    double d = 1; // diagonal
    Matrix3x3 g;  // tilt rotation in the diagonal-scaled frame
    Matrix3x3 gInverse;

    CropGeometry(const CropState& crop, Size2D source);

    // The straightened picture's corners in the crop frame, clockwise from top-left.
    std::array<Point2D, 4> imageQuad() const;
    bool accepts(const Rect2D& rect) const;
    // The rectangle itself when accepted, else an accepted one shrunk toward the centre.
    Rect2D clampedRect(const Rect2D& rect) const;
    // For a drag from `from` toward `toward`: the accepted rectangle nearest the proposal on the way.
    Rect2D nearestAcceptedRect(const Rect2D& from, const Rect2D& toward) const;
    // The largest accepted rectangle of pixel ratio `ratio`, as near `preferredCentre` as fits.
    Rect2D largestRect(double ratio, Point2D preferredCentre) const;
    // The pixel width-to-height ratio the aspect choice imposes on `rect`; none for `free`.
    std::optional<double> targetAspectRatio() const;

    // Display frame to source frame (column vectors, normalised coordinates).
    Matrix3x3 warpMatrix() const;
    Point2D sourcePoint(Point2D outputPoint) const;
    Point2D outputPoint(Point2D sourcePoint) const;
    LocalTransform localTransform(Point2D sourcePoint, Size2D outputSize) const;
    // The even pixel size of the crop, sides exchanged on an odd number of turns.
    Size2D outputSize() const;

    // The mask carried into the display frame (true) or back to the source (false).
    Mask mapMask(const Mask& mask, bool toOutput) const;
    Mask mapMaskToSource(const Mask& mask) const { return mapMask(mask, false); }
    std::uint64_t revisionHash(bool toOutput) const;

private:
    Rect2D shrunk(const Rect2D& rect, double t) const;
    Matrix3x3 normalisedToDiagonal() const;
};

} // namespace tw
