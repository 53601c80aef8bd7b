#include "Features/TabBar/ProjectsTab/PanelView/View/Tools/MaskGestureController.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tw {

namespace {

constexpr float kMinimumSpan = 0.0001f;

float clampf(float v, float lo, float hi) { return std::min(std::max(v, lo), hi); }

} // namespace

MaskGestureController::MaskGestureController(MaskGeometry g, float f, Size2D size)
    : geometry(g), feather(f), viewSize(size) {}

float MaskGestureController::width() const { return std::max(static_cast<float>(viewSize.width), 1.0f); }
float MaskGestureController::height() const { return std::max(static_cast<float>(viewSize.height), 1.0f); }
float MaskGestureController::aspect() const { return static_cast<float>(viewSize.width) / height(); }

MaskGestureController::Local MaskGestureController::local(Point2D p) const {
    Local l;
    l.u = (static_cast<float>(p.x) / width() - geometry.centre[0]) * aspect();
    l.v = static_cast<float>(p.y) / height() - geometry.centre[1];
    const float c = std::cos(geometry.rotation), s = std::sin(geometry.rotation);
    l.lx = l.u * c + l.v * s;
    l.ly = l.v * c - l.u * s;
    return l;
}

Point2D MaskGestureController::viewPoint(float a, float b) const {
    const float c = std::cos(geometry.rotation), s = std::sin(geometry.rotation);
    const float x = a * c - b * s;
    const float y = a * s + b * c;
    const float k = aspect();
    return {(geometry.centre[0] + x / k) * viewSize.width, (geometry.centre[1] + y) * viewSize.height};
}

Point2D MaskGestureController::cornerOffset() const {
    const float g = static_cast<float>(cornerGapPoints) / height();
    const float hx = geometry.halfSize[0], hy = geometry.halfSize[1];
    switch (geometry.shape) {
    case MaskShape::rectangle: return {hx + g, -(hy + g)};
    case MaskShape::radial: return {(hx + g) * 0.70710677f, -(hy + g) * 0.70710677f};
    case MaskShape::linear:
        return {2 * static_cast<float>(cornerGapPoints) / height(), -0.7f * static_cast<float>(featherGapPoints) / height()};
    }
    return {};
}

// Off-screen handles slide toward the mask's centre while that centre is in
// view, so they stay on the line the user expects; otherwise they are clamped.
Point2D MaskGestureController::keptInView(Point2D p) const {
    if (!visibleRect) return p;
    const Rect2D& v = *visibleRect;
    const double r = handleHitRadius;
    const double minX = v.minX() + r, maxX = v.maxX() - r, minY = v.minY() + r, maxY = v.maxY() - r;
    if (maxX - minX <= 0 || maxY - minY <= 0) return p;
    const auto inside = [&](Point2D q) { return q.x >= minX && q.x <= maxX && q.y >= minY && q.y <= maxY; };
    if (inside(p)) return p;
    const Point2D c = viewPoint(0, 0);
    if (inside(c)) {
        const double dx = p.x - c.x, dy = p.y - c.y;
        double t = 1;
        if (dx > 0) t = std::min(t, (maxX - c.x) / dx);
        if (dx < 0) t = std::min(t, (minX - c.x) / dx);
        if (dy > 0) t = std::min(t, (maxY - c.y) / dy);
        if (dy < 0) t = std::min(t, (minY - c.y) / dy);
        t = std::clamp(t, 0.0, 1.0);
        return {c.x + dx * t, c.y + dy * t};
    }
    return {std::clamp(p.x, minX, maxX), std::clamp(p.y, minY, maxY)};
}

std::map<MaskHandle, Point2D> MaskGestureController::handlePositions() const {
    const Point2D corner = cornerOffset();
    std::map<MaskHandle, Point2D> positions;
    positions[MaskHandle::rotate] = keptInView(viewPoint(static_cast<float>(corner.x), static_cast<float>(corner.y)));
    positions[MaskHandle::feather] = keptInView(viewPoint(static_cast<float>(-corner.x), static_cast<float>(-corner.y)));
    if (geometry.shape != MaskShape::linear) {
        const float hx = geometry.halfSize[0], hy = geometry.halfSize[1];
        positions[MaskHandle::resizeRight] = viewPoint(hx, 0);
        positions[MaskHandle::resizeLeft] = viewPoint(-hx, 0);
        positions[MaskHandle::resizeTop] = viewPoint(0, -hy);
        positions[MaskHandle::resizeBottom] = viewPoint(0, hy);
    }
    return positions;
}

std::optional<MaskHandle> MaskGestureController::hitHandle(Point2D point) const {
    static constexpr std::array order{MaskHandle::rotate,    MaskHandle::feather,  MaskHandle::resizeRight,
                                      MaskHandle::resizeLeft, MaskHandle::resizeTop, MaskHandle::resizeBottom};
    const auto positions = handlePositions();
    for (MaskHandle h : order) {
        const auto it = positions.find(h);
        if (it == positions.end()) continue;
        const double dx = it->second.x - point.x, dy = it->second.y - point.y;
        if (dx * dx + dy * dy <= handleHitRadius * handleHitRadius) return h;
    }
    if (bodyContains(point)) return MaskHandle::body;
    return std::nullopt;
}

bool MaskGestureController::bodyContains(Point2D p) const {
    const Local l = local(p);
    const float hx = geometry.halfSize[0], hy = geometry.halfSize[1];
    switch (geometry.shape) {
    case MaskShape::rectangle: return std::abs(l.lx) <= hx && std::abs(l.ly) <= hy;
    case MaskShape::radial: {
        const float ax = std::max(hx, 0.0001f), ay = std::max(hy, 0.0001f);
        return l.lx * l.lx / (ax * ax) + l.ly * l.ly / (ay * ay) <= 1;
    }
    case MaskShape::linear: return true;
    }
    return false;
}

std::optional<MaskHandle> MaskGestureController::heldHandle() const {
    if (mode_.kind != Mode::handle) return std::nullopt;
    return mode_.held;
}

void MaskGestureController::beginTransform(const std::vector<Point2D>& points) {
    startGeometry_ = geometry;
    startFeather_ = feather;
    mode_ = Mode{Mode::transform, MaskHandle::body};
    const float dx = static_cast<float>(points[1].x - points[0].x) / width() * aspect();
    const float dy = static_cast<float>(points[1].y - points[0].y) / height();
    startSpan_ = std::max(std::sqrt(dx * dx + dy * dy), kMinimumSpan);
    startAngle_ = std::atan2(dy, dx);
}

std::optional<MaskHandle> MaskGestureController::beginGesture(const std::vector<Point2D>& points) {
    startGeometry_ = geometry;
    startFeather_ = feather;
    if (points.size() >= 2) {
        beginTransform(points);
        return std::nullopt;
    }
    if (points.empty()) {
        mode_ = Mode{};
        return std::nullopt;
    }
    const Point2D p = points.front();
    const auto hit = hitHandle(p);
    mode_ = hit ? Mode{Mode::handle, *hit} : Mode{};
    startPoint_ = p;
    if (hit == MaskHandle::rotate) {
        const Local l = local(p);
        rotateGrabOffset_ =
            std::sqrt(l.u * l.u + l.v * l.v) <= 0.0001f ? 0.0f : std::atan2(l.v, l.u) - geometry.rotation;
    }
    return hit;
}

void MaskGestureController::updateGesture(const std::vector<Point2D>& points) {
    if (mode_.kind == Mode::none || points.empty()) return;
    if (mode_.kind == Mode::transform) {
        // With one of two fingers lifted the mask holds still until all are up.
        if (points.size() >= 2) applyPinch(points[0], points[1]);
        return;
    }
    if (points.size() >= 2) {
        beginTransform(points);
        return;
    }
    applyDrag(points.front());
}

void MaskGestureController::applyPinch(Point2D p0, Point2D p1) {
    const float dx = static_cast<float>(p1.x - p0.x) / width() * aspect();
    const float dy = static_cast<float>(p1.y - p0.y) / height();
    float scale = std::sqrt(dx * dx + dy * dy) / startSpan_;
    if (scale <= 0.05f) scale = 0.05f;
    if (scale > 20.0f) scale = 20.0f;
    geometry.centre = startGeometry_.centre;
    geometry.rotation = startGeometry_.rotation + (std::atan2(dy, dx) - startAngle_);
    if (geometry.shape != MaskShape::linear) {
        geometry.halfSize = Float2{clampf(startGeometry_.halfSize[0] * scale, minHalfSize, maxHalfSize),
                             clampf(startGeometry_.halfSize[1] * scale, minHalfSize, maxHalfSize)};
    }
    feather = clampf(startFeather_ * scale, 0.0f, maxFeather);
}

void MaskGestureController::applyDrag(Point2D p) {
    const bool resizable = geometry.shape != MaskShape::linear;
    switch (mode_.held) {
    case MaskHandle::body:
        geometry.centre = Float2{
            clampf(startGeometry_.centre[0] + static_cast<float>(p.x - startPoint_.x) / width(), -0.25f, 1.25f),
            clampf(startGeometry_.centre[1] + static_cast<float>(p.y - startPoint_.y) / height(), -0.25f, 1.25f)};
        break;
    case MaskHandle::resizeRight:
    case MaskHandle::resizeLeft:
        if (resizable) geometry.halfSize[0] = clampf(std::abs(local(p).lx), minHalfSize, maxHalfSize);
        break;
    case MaskHandle::resizeTop:
    case MaskHandle::resizeBottom:
        if (resizable) geometry.halfSize[1] = clampf(std::abs(local(p).ly), minHalfSize, maxHalfSize);
        break;
    case MaskHandle::rotate: {
        const Local l = local(p);
        if (std::sqrt(l.u * l.u + l.v * l.v) > 0.0001f) geometry.rotation = std::atan2(l.v, l.u) - rotateGrabOffset_;
        break;
    }
    case MaskHandle::feather: {
        const Point2D c = cornerOffset();
        const double length = std::hypot(c.x, c.y);
        if (length <= 0) break;
        const Local now = local(p), start = local(startPoint_);
        const double along = (-c.x / length) * (now.lx - start.lx) + (-c.y / length) * (now.ly - start.ly);
        feather = clampf(startFeather_ + static_cast<float>(along), 0.0f, maxFeather);
        break;
    }
    }
}

} // namespace tw
