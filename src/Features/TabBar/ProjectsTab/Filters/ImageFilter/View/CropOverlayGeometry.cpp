#include "Features/TabBar/ProjectsTab/Filters/ImageFilter/View/CropOverlayGeometry.h"

#include <algorithm>
#include <cmath>

namespace tw::crop_overlay {

namespace {

bool contains(const Rect2D& r, Point2D p) {
    return p.x >= r.minX() && p.x <= r.maxX() && p.y >= r.minY() && p.y <= r.maxY();
}

Rect2D constrain(const CropGeometry& g, const Rect2D& from, const Rect2D& candidate) {
    return g.nearestAcceptedRect(from, candidate);
}

} // namespace

Rect2D cropBox(const std::optional<CropGeometry>& geometry, const CropState& crop, const Rect2D& mediaRect) {
    if (!geometry) return {};
    const Rect2D r = geometry->state.displayRect(crop.rect);
    return {mediaRect.x + r.minX() * mediaRect.width, mediaRect.y + r.minY() * mediaRect.height,
            r.width * mediaRect.width, r.height * mediaRect.height};
}

std::optional<Handle> handleAt(const Rect2D& b, Point2D p) {
    if (!(b.width > 0)) return std::nullopt;
    const bool inside = contains(b, p);
    const double radius = inside ? std::min(std::min(b.width, b.height) / 3, kCornerHitRadius) : kCornerHitRadius;
    const double tx = inside ? std::min(b.width / 3, kEdgeHitDistance) : kEdgeHitDistance;
    const double ty = inside ? std::min(b.height / 3, kEdgeHitDistance) : kEdgeHitDistance;

    std::optional<Handle> best;
    double bestDistance = 0;
    const std::array<std::pair<Handle, Point2D>, 4> corners{{{Handle::corner(0, 0), {b.minX(), b.minY()}},
                                                             {Handle::corner(0, 1), {b.minX(), b.maxY()}},
                                                             {Handle::corner(1, 0), {b.maxX(), b.minY()}},
                                                             {Handle::corner(1, 1), {b.maxX(), b.maxY()}}}};
    for (const auto& [handle, corner] : corners) {
        const double distance = std::hypot(p.x - corner.x, p.y - corner.y);
        if (distance <= radius && (!best || distance < bestDistance)) {
            best = handle;
            bestDistance = distance;
        }
    }
    if (best) return best;

    const auto consider = [&](Handle handle, double distance, double tolerance) {
        if (distance <= tolerance && (!best || distance < bestDistance)) {
            best = handle;
            bestDistance = distance;
        }
    };
    if (b.minX() < p.x && p.x < b.maxX()) {
        consider(Handle::edge(true, false), std::abs(p.y - b.minY()), ty);
        consider(Handle::edge(true, true), std::abs(p.y - b.maxY()), ty);
    }
    if (b.minY() < p.y && p.y < b.maxY()) {
        consider(Handle::edge(false, false), std::abs(p.x - b.minX()), tx);
        consider(Handle::edge(false, true), std::abs(p.x - b.maxX()), tx);
    }
    if (best) return best;
    if (inside) return Handle::body();
    return std::nullopt;
}

std::optional<double> aspectFactor(const std::optional<CropGeometry>& geometry, const CropState& crop) {
    if (!geometry) return std::nullopt;
    const std::optional<double> ratio = geometry->targetAspectRatio();
    if (!ratio) return std::nullopt;
    const double r = (crop.turns() & 1) ? 1 / *ratio : *ratio;
    const bool swapped = (geometry->state.turns() & 1) != 0;
    const double wd = swapped ? geometry->h : geometry->w;
    const double hd = swapped ? geometry->w : geometry->h;
    return r * hd / std::max(wd, 1.0);
}

Rect2D dragRect(const Handle& handle, const Rect2D& s, double dx, double dy, std::optional<double> factor) {
    switch (handle.kind) {
    case Handle::Kind::body: return {s.x + dx, s.y + dy, s.width, s.height};
    case Handle::Kind::corner: {
        const double ax = handle.x == 0 ? s.maxX() : s.minX();
        const double ay = handle.y == 0 ? s.maxY() : s.minY();
        const double newX = handle.x == 0 ? s.minX() + dx : s.maxX() + dx;
        const double newY = handle.y == 0 ? s.minY() + dy : s.maxY() + dy;
        // Dragged across the anchor, a side collapses to the minimum instead of flipping.
        double w = std::max(handle.x == 0 ? ax - newX : newX - ax, kMinimumDragSide);
        double h = std::max(handle.y == 0 ? ay - newY : newY - ay, kMinimumDragSide);
        if (factor) {
            if (h < w / *factor) h = w / *factor;
            else w = *factor * h;
        }
        return {handle.x == 0 ? ax - w : ax, handle.y == 0 ? ay - h : ay, w, h};
    }
    case Handle::Kind::edge: {
        if (handle.horizontal) {
            double top = s.minY(), bottom = s.maxY();
            if (handle.isMax) bottom = std::max(bottom + dy, top + kMinimumDragSide);
            else top = std::min(top + dy, bottom - kMinimumDragSide);
            const double h = bottom - top;
            if (!factor) return {s.x, top, s.width, h};
            const double w = *factor * h;
            return {s.centre().x - w / 2, top, w, h};
        }
        double left = s.minX(), right = s.maxX();
        if (handle.isMax) right = std::max(right + dx, left + kMinimumDragSide);
        else left = std::min(left + dx, right - kMinimumDragSide);
        const double w = right - left;
        if (!factor) return {left, s.y, w, s.height};
        const double h = w / *factor;
        return {left, s.centre().y - h / 2, w, h};
    }
    }
    return s;
}

Rect2D movedRect(const Handle& handle, const CropGeometry& g, const Rect2D& s, const Rect2D& lastStored, double dx,
                 double dy, std::optional<double> factor) {
    const CropState& crop = g.state;
    const auto map = [&](const Rect2D& r) { return crop.displayRect(r); };
    const auto unmap = [&](const Rect2D& r) { return crop.cropRect(r); };
    if (handle.kind == Handle::Kind::body) {
        const Rect2D p = map(lastStored);
        const Rect2D n1 = constrain(g, lastStored, unmap({s.minX() + dx, p.minY(), s.width, s.height}));
        const Rect2D q = map(n1);
        return constrain(g, n1, unmap({q.minX(), s.minY() + dy, s.width, s.height}));
    }
    const Rect2D c = dragRect(handle, s, dx, dy, factor);
    if (handle.kind == Handle::Kind::corner && !factor) {
        const Rect2D p = map(lastStored);
        const Rect2D n1 = constrain(g, lastStored, unmap({c.minX(), p.minY(), c.width, p.height}));
        const Rect2D q = map(n1);
        return constrain(g, n1, unmap({q.minX(), c.minY(), q.width, c.height}));
    }
    return constrain(g, lastStored, unmap(c));
}

std::array<Rect2D, 12> handleBars(const Rect2D& b) {
    const double l = b.minX(), r = b.maxX(), t = b.minY(), bm = b.maxY();
    const double k = kBarThickness, arm = kCornerArm, inner = kCornerArm - kBarThickness, side = kSideBar;
    const double mx = b.centre().x, my = b.centre().y;
    return {Rect2D{l - k, t - k, arm, k},      Rect2D{l - k, t - k, k, arm},
            Rect2D{l - k, bm, arm, k},         Rect2D{l - k, bm - inner, k, arm},
            Rect2D{r - inner, t - k, arm, k},  Rect2D{r, t - k, k, arm},
            Rect2D{r - inner, bm, arm, k},     Rect2D{r, bm - inner, k, arm},
            Rect2D{mx - side / 2, t - k, side, k}, Rect2D{mx - side / 2, bm, side, k},
            Rect2D{l - k, my - side / 2, k, side}, Rect2D{r, my - side / 2, k, side}};
}

std::vector<Segment> gridSegments(const Rect2D& b, std::span<const double> fractions) {
    std::vector<Segment> segments;
    segments.reserve(fractions.size() * 2);
    for (double t : fractions) {
        const double x = b.minX() + t * b.width;
        const double y = b.minY() + t * b.height;
        segments.push_back({{x, b.minY()}, {x, b.maxY()}});
        segments.push_back({{b.minX(), y}, {b.maxX(), y}});
    }
    return segments;
}

ReelGuideLayout reelGuideLayout(const Rect2D& b) {
    const double w = b.width, h = b.height;
    const double ht = 0.14 * h, hb = 0.35 * h, ws = 0.06 * w;
    ReelGuideLayout layout;
    layout.topBand = {b.minX(), b.minY(), w, ht};
    layout.bottomBand = {b.minX(), b.maxY() - hb, w, hb};
    layout.leftBand = {b.minX(), b.minY() + ht, ws, h - ht - hb};
    layout.rightBand = {b.maxX() - ws, b.minY() + ht, ws, h - ht - hb};
    layout.safeArea = {b.minX() + ws, b.minY() + ht, w - 2 * ws, h - ht - hb};
    layout.topLabelCentreY = b.minY() + ht / 2;
    layout.bottomLabelTop = b.maxY() - hb + 8;
    layout.symbolCentreX = b.maxX() - ws / 2 - 8;
    const double step = std::min((hb - 34) / 4, 24.0);
    for (int i = 0; i < 4; ++i) layout.symbolTops[static_cast<std::size_t>(i)] = b.maxY() - hb + 26 + i * step;
    layout.captionLines = {Rect2D{b.minX() + 12, b.maxY() - 38, 0.45 * w, 5}, Rect2D{b.minX() + 12, b.maxY() - 26, 0.3 * w, 5}};
    return layout;
}

} // namespace tw::crop_overlay
