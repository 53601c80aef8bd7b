/*
 * Ties a crop to one source size and answers which rectangles fit inside the tilted picture, what
 * ratio they should have and how many pixels result. The constructor derives the rotation from the
 * tilt, and imageQuad turns it into the quad that accepts tests against. The fitting methods
 * search by bisection, keeping one end of the interval at a value accepts has passed. Rectangles
 * are in normalised crop-frame units, so a side of 1 means the full source width or height.
 */
#include "Rendering/Crop/CropGeometry.h"

#include "Rendering/Crop/EvenPixelSize.h"

#include <cmath>
#include <numbers>

namespace tw {

namespace {

// Sits just under the 0.05 floor used by shrunk, so a side of 0.05 still passes after rounding.
constexpr double kMinimumSide = 0.04999;
const Rect2D kFallbackRect{0.475, 0.475, 0.05, 0.05};

double atLeastOne(double side) { return side >= 1 ? side : 1; } // NaN gives 1 too

// Cross-product side test against the quad's edges; near-zero products are ignored.
bool insideQuad(const std::array<Point2D, 4>& quad, Point2D p) {
    // The first product that is not negligible fixes the expected side, so either winding of the
    // quad works. NaN products are skipped too, which is why accepts runs its range tests before
    // coming here.
    int sign = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        const Point2D a = quad[i], b = quad[(i + 1) % 4];
        const double c = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        if (!(std::abs(c) >= 1e-9)) continue;
        const int s = c > 0 ? 1 : -1;
        if (sign == 0)
            sign = s;
        else if (s != sign)
            return false;
    }
    return true;
}

} // namespace

// The rotation must be set before clampedRect runs, because accepts reads it through imageQuad. A
// finite rectangle with large enough sides is kept as given, even when it reaches outside the
// quad.
CropGeometry::CropGeometry(const CropState& crop, Size2D source)
    : state(crop), sourceSize(source), w(atLeastOne(source.width)), h(atLeastOne(source.height)),
      d(std::sqrt(w * w + h * h)) {
    if (!std::isfinite(state.tilt)) state.tilt = 0.0f;
    const double theta = static_cast<double>(state.tilt) * std::numbers::pi / 180.0;
    g = Matrix3x3::fromRows({std::cos(theta), -std::sin(theta), 0}, {std::sin(theta), std::cos(theta), 0}, {0, 0, 1});
    gInverse = g.inverse();
    const Rect2D& r = state.rect;
    if (!r.isFinite() || !(r.absWidth() >= kMinimumSide) || !(r.absHeight() >= kMinimumSide))
        state.rect = clampedRect(r);
}

// Moves the origin to the picture centre and divides pixel lengths by the diagonal, giving x and y
// the same unit so that a rotation does not shear. For 4000 x 3000 the diagonal is 5000 and the
// corner (0, 0) becomes (-0.4, -0.3).
Matrix3x3 CropGeometry::normalisedToDiagonal() const {
    return Matrix3x3::fromRows({w / d, 0, -w / (2 * d)}, {0, h / d, -h / (2 * d)}, {0, 0, 1});
}

std::array<Point2D, 4> CropGeometry::imageQuad() const {
    static constexpr std::array<Point2D, 4> corners{{{0, 0}, {1, 0}, {1, 1}, {0, 1}}};
    std::array<Point2D, 4> quad;
    for (std::size_t i = 0; i < 4; ++i) {
        const Point2D q = g.apply({(corners[i].x - 0.5) * w / d, (corners[i].y - 0.5) * h / d});
        quad[i] = {q.x * d / w + 0.5, q.y * d / h + 0.5};
    }
    return quad;
}

bool CropGeometry::accepts(const Rect2D& rect) const {
    // The comparisons are written so that NaN fails them and the rectangle is rejected.
    if (!(rect.absWidth() >= kMinimumSide && rect.absHeight() >= kMinimumSide)) return false;
    if (!(rect.minX() >= -1e-5 && rect.minY() >= -1e-5 && rect.maxX() <= 1.00001 && rect.maxY() <= 1.00001))
        return false;
    const auto quad = imageQuad();
    const std::array<Point2D, 4> corners{{{rect.minX(), rect.minY()},
                                          {rect.maxX(), rect.minY()},
                                          {rect.maxX(), rect.maxY()},
                                          {rect.minX(), rect.maxY()}}};
    // The quad is convex, so four corners inside it put the whole rectangle inside.
    for (const Point2D& corner : corners)
        if (!insideQuad(quad, corner)) return false;
    return true;
}

// For t up to 0.5 the rectangle shrinks about its own centre; beyond that the centre also slides
// to the middle, arriving at t = 1. At t = 0.75 the sides are about a quarter of the original,
// floored at 0.05, and the centre is halfway there.
Rect2D CropGeometry::shrunk(const Rect2D& rect, double t) const {
    const double width = std::max(rect.absWidth() * (1 - 0.999 * t), 0.05);
    const double height = std::max(rect.absHeight() * (1 - 0.999 * t), 0.05);
    const double share = std::max(2 * t - 1, 0.0);
    const Point2D c = rect.centre();
    return Rect2D::centred({c.x + (0.5 - c.x) * share, c.y + (0.5 - c.y) * share}, width, height);
}

Rect2D CropGeometry::clampedRect(const Rect2D& rect) const {
    if (accepts(rect)) return rect;
    // Bisection needs an accepted end. Non-finite input fails even at t = 1 and gets the fallback,
    // which is returned untested.
    if (!accepts(shrunk(rect, 1))) return kFallbackRect;
    double lo = 0, hi = 1;
    // hi stays accepted throughout, so the result is the least shrinking found, to within 2^-28 of
    // t.
    for (int step = 0; step < 28; ++step) {
        const double t = (lo + hi) / 2;
        (accepts(shrunk(rect, t)) ? hi : lo) = t;
    }
    return shrunk(rect, hi);
}

Rect2D CropGeometry::nearestAcceptedRect(const Rect2D& from, const Rect2D& toward) const {
    if (accepts(toward)) return toward;
    if (!accepts(from)) return clampedRect(toward);
    auto candidate = [&](double t) {
        return Rect2D{from.x + t * (toward.x - from.x), from.y + t * (toward.y - from.y),
                      from.width + t * (toward.width - from.width), from.height + t * (toward.height - from.height)};
    };
    // from was accepted, so lo = 0 is a valid start, and lo moves only to accepted positions.
    double lo = 0, hi = 1;
    for (int step = 0; step < 24; ++step) {
        const double t = (lo + hi) / 2;
        (accepts(candidate(t)) ? lo : hi) = t;
    }
    return candidate(lo);
}

Rect2D CropGeometry::largestRect(double pixelRatio, Point2D preferred) const {
    // Converts a pixel ratio to a ratio of normalised sides. A square on 4000 x 3000 gives r =
    // 0.75: full height 1 goes with width 0.75, which is 3000 pixels both ways.
    const double r = pixelRatio * h / w;
    double lo = 0, hi = std::min(1 / r, 1.0);
    for (int step = 0; step < 28; ++step) {
        const double m = (lo + hi) / 2;
        (accepts(Rect2D::centred({0.5, 0.5}, r * m, m)) ? lo : hi) = m;
    }
    if (lo < 0.05) return clampedRect({0.5 - 0.025 * r, 0.475, 0.05 * r, 0.05});
    const double width = r * lo, height = lo;
    const Rect2D atPreferred = Rect2D::centred(preferred, width, height);
    if (accepts(atPreferred)) return atPreferred;
    auto candidate = [&](double t) {
        return Rect2D::centred({0.5 + (preferred.x - 0.5) * t, 0.5 + (preferred.y - 0.5) * t}, width, height);
    };
    // The centred rectangle of this size passed the first search, so tLo = 0 is accepted and the
    // slide toward the preferred centre can start there.
    double tLo = 0, tHi = 1;
    for (int step = 0; step < 24; ++step) {
        const double t = (tLo + tHi) / 2;
        (accepts(candidate(t)) ? tLo : tHi) = t;
    }
    return candidate(tLo);
}

std::optional<double> CropGeometry::targetAspectRatio() const {
    if (state.aspect == CropAspect::free) return std::nullopt;
    if (state.aspect == CropAspect::original) return state.isAspectSwapped ? h / w : w / h;
    double value = *ratio(state.aspect);
    if (state.isAspectSwapped && usesSwapFlag(state.aspect)) value = 1 / value;
    // The rectangle is measured before the quarter turns, so an odd turn inverts the ratio wanted
    // on the display: 1.5 there means 0.667 here. The original aspect returns earlier, since w / h
    // already belongs to the crop frame.
    return (state.turns() & 1) ? 1 / value : value;
}

Size2D CropGeometry::outputSize() const {
    const double width = state.rect.absWidth() * w, height = state.rect.absHeight() * h;
    return (state.turns() & 1) ? evenPixelSize(height, width) : evenPixelSize(width, height);
}

Size2D CropState::outputSize(Size2D sourceSize) const {
    // Returning early keeps an identity crop clear of the even rounding.
    if (isIdentity()) return sourceSize;
    return CropGeometry(*this, sourceSize).outputSize();
}

} // namespace tw
