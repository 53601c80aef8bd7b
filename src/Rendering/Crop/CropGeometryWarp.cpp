/*
 * Builds the matrix that carries display points back to the source and derives the point mappings,
 * the local scale and angle, and a hash of the mapping from the same crop state. The warp and the
 * masks both rest on warpMatrix, so a change there moves the two together. Coordinates are
 * normalised to 0..1 on both sides, which makes the matrix independent of the rendered pixel size.
 */
#include "Rendering/Crop/CropGeometry.h"

#include <bit>
#include <cmath>

namespace tw {

namespace {

std::uint64_t fnvMix(std::uint64_t hash, std::uint64_t value) {
    for (int i = 0; i < 8; ++i) {
        hash ^= (value >> (8 * i)) & 0xFFu;
        hash *= 0x100000001B3ull;
    }
    return hash;
}

// Negative zero equals zero but has other bits; folding it in keeps equal crops on equal hashes.
std::uint64_t bitsOf(double value) { return std::bit_cast<std::uint64_t>(value == 0.0 ? 0.0 : value); }

} // namespace

// Right to left: the display point goes through the flips and turns onto the
// crop rectangle's unit square (Q), onto the rectangle in the crop frame (R),
// then into the diagonal-scaled frame, back by the tilt and out to the source.
Matrix3x3 CropGeometry::warpMatrix() const {
    // Flips and quarter turns are affine, so the images of three display corners determine them.
    // One turn sends them to (1, 0), (1, 1) and (0, 0), giving the rows (0, -1, 1) and (1, 0, 0).
    const Point2D k = state.cropPoint({0, 0}), m = state.cropPoint({1, 0}), l = state.cropPoint({0, 1});
    const Matrix3x3 q = Matrix3x3::fromRows({m.x - k.x, l.x - k.x, k.x}, {m.y - k.y, l.y - k.y, k.y}, {0, 0, 1});
    const Rect2D& r = state.rect;
    const Matrix3x3 rect = Matrix3x3::fromRows({r.absWidth(), 0, r.minX()}, {0, r.absHeight(), r.minY()}, {0, 0, 1});
    const Matrix3x3 n = normalisedToDiagonal();
    return n.inverse() * gInverse * n * rect * q;
}

Point2D CropGeometry::sourcePoint(Point2D output) const { return warpMatrix().apply(output); }

Point2D CropGeometry::outputPoint(Point2D source) const { return warpMatrix().inverse().apply(source); }

LocalTransform CropGeometry::localTransform(Point2D p, Size2D output) const {
    const Matrix3x3 inverse = warpMatrix().inverse();
    // The mapping is affine, so a difference over a step of 0.001 gives its slope up to rounding,
    // wherever p lies.
    const Point2D q0 = inverse.apply(p), qx = inverse.apply({p.x + 0.001, p.y}), qy = inverse.apply({p.x, p.y + 0.001});
    const double a00 = (qx.x - q0.x) * output.width / (0.001 * w);
    const double a10 = (qx.y - q0.y) * output.height / (0.001 * w);
    const double a01 = (qy.x - q0.x) * output.width / (0.001 * h);
    const double a11 = (qy.y - q0.y) * output.height / (0.001 * h);
    const double det = a00 * a11 - a01 * a10;
    LocalTransform t;
    t.mirrored = det < 0;
    t.scale = std::sqrt(std::abs(det));
    // A mirrored map is read as a vertical flip followed by a turn, so its angle comes from the
    // other pair of sums. A plain horizontal flip therefore reports pi.
    t.angle = t.mirrored ? std::atan2(a01 + a10, a00 - a11) : std::atan2(a10 - a01, a00 + a11);
    return t;
}

std::uint64_t CropGeometry::revisionHash(bool toOutput) const {
    std::uint64_t hash = 0xCBF29CE484222325ull;
    hash = fnvMix(hash, toOutput ? 1 : 0);
    hash = fnvMix(hash, static_cast<std::uint64_t>(state.quarterTurns));
    hash = fnvMix(hash, state.flipH ? 1 : 0);
    hash = fnvMix(hash, state.flipV ? 1 : 0);
    hash = fnvMix(hash, bitsOf(static_cast<double>(state.tilt)));
    // These are the clamped rectangle and the sizes as used. The rotation follows from the tilt
    // and needs no entry of its own.
    for (double v : {state.rect.minX(), state.rect.minY(), state.rect.absWidth(), state.rect.absHeight(), w, h})
        hash = fnvMix(hash, bitsOf(v));
    return hash;
}

} // namespace tw
