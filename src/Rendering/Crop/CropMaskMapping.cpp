/*
 * Carries a mask's region between the source and the cropped display, in either direction. mapMask
 * copies the mask and picks the path by the kind of region: a shape moves by its centre, size and
 * rotation, brush strokes point by point. Both take positions from the warp matrix and lengths
 * from a local scale factor, since lengths are measured in picture heights and the two pictures
 * differ in height.
 */
#include "Rendering/Crop/CropGeometry.h"

#include <algorithm>
#include <numbers>

namespace tw {

namespace {

constexpr std::uint64_t kGoldenRatio64 = 0x9E3779B97F4A7C15ull;

Float2 toFloat2(Point2D p) { return {static_cast<float>(p.x), static_cast<float>(p.y)}; }
Point2D toPoint(Float2 p) { return {p[0], p[1]}; }

// The forward map of a point and the length factor at it, in one direction.
struct Direction {
    // Held by reference, so a Direction must not outlive the geometry it was made from.
    const CropGeometry& geometry;
    bool toOutput;
    Size2D output;

    Point2D map(Point2D p) const { return toOutput ? geometry.outputPoint(p) : geometry.sourcePoint(p); }

    // The factor lengths in picture heights change by, and the local turn, at `p`.
    std::pair<double, LocalTransform> factorAt(Point2D p) const {
        if (toOutput) {
            const LocalTransform t = geometry.localTransform(p, output);
            // With 3000 source rows cropped to 1500 at scale 1, the factor is 2: a length of 0.1
            // becomes 0.2, and both are 300 pixels.
            return {t.scale * geometry.h / output.height, t};
        }
        // localTransform expects a source point, so p is mapped back first.
        LocalTransform t = geometry.localTransform(geometry.sourcePoint(p), output);
        // The inverse of a turn has the opposite angle, while a flip followed by a turn is its own
        // inverse and keeps its angle.
        if (!t.mirrored) t.angle = -t.angle;
        return {(1 / std::max(t.scale, 1e-9)) * output.height / geometry.h, t};
    }
};

void mapShape(MaskGeometry& shape, float& feather, const Direction& direction) {
    const Point2D centre = toPoint(shape.centre);
    // Taken at the old centre, before the next line overwrites it.
    const auto [factor, transform] = direction.factorAt(centre);
    shape.centre = toFloat2(direction.map(centre));
    shape.halfSize = {static_cast<float>(shape.halfSize[0] * factor), static_cast<float>(shape.halfSize[1] * factor)};
    const double rotation = shape.rotation;
    // A mirror sends direction a to angle - a. The extra half turn keeps the shape's local y axis
    // on its mapped direction and reverses local x instead. A horizontal flip has angle pi, so
    // rotation 0.3 ends at -0.3, up to a full turn.
    shape.rotation = static_cast<float>(transform.mirrored ? transform.angle - rotation + std::numbers::pi
                                                           : transform.angle + rotation);
    feather = static_cast<float>(feather * factor);
}

void mapStrokes(BrushStrokes& strokes, float& feather, const Direction& direction, double inputRatio,
                double outputRatio) {
    double factorSum = 0;
    int counted = 0;
    for (BrushStroke& stroke : strokes) {
        if (stroke.points.empty()) continue;
        // Stroke x is stored in picture heights, so dividing by the width-to-height ratio
        // normalises it. The point is saved here because the loop overwrites it, and factorAt
        // needs it unmapped.
        const Point2D first{stroke.points.front()[0] / inputRatio, stroke.points.front()[1]};
        for (Float2& p : stroke.points) {
            const Point2D mapped = direction.map({p[0] / inputRatio, p[1]});
            p = {static_cast<float>(mapped.x * outputRatio), static_cast<float>(mapped.y)};
        }
        const double factor = direction.factorAt(first).first;
        stroke.width = static_cast<float>(stroke.width * factor);
        factorSum += factor;
        ++counted;
    }
    // One feather serves the whole mask, so it takes the mean factor of the strokes that have
    // points; with none it stays as it was.
    if (counted > 0) feather = static_cast<float>(feather * (factorSum / counted));
}

} // namespace

// Only the region moves: adjustments, id, label and flags stay. Brush masks get
// a new revision so caches keyed by it cannot serve the unmapped raster.
Mask CropGeometry::mapMask(const Mask& mask, bool toOutput) const {
    const Size2D output = outputSize();
    const Direction direction{*this, toOutput, output};
    Mask mapped = mask;
    if (auto* shape = std::get_if<MaskGeometry>(&mapped.source)) {
        mapShape(*shape, mapped.feather, direction);
    } else if (auto* strokes = std::get_if<BrushStrokes>(&mapped.source)) {
        const double sourceRatio = w / h, outputRatio = output.width / output.height;
        mapStrokes(*strokes, mapped.feather, direction, toOutput ? sourceRatio : outputRatio,
                   toOutput ? outputRatio : sourceRatio);
        // The direction is part of the hash, and multiplying by an odd constant modulo 2^64 maps
        // no two values to one.
        mapped.brushRevision = (mapped.brushRevision ^ revisionHash(toOutput)) * kGoldenRatio64;
    }
    return mapped;
}

} // namespace tw
