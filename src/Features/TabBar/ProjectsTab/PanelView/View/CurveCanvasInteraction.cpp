#include "Features/TabBar/ProjectsTab/PanelView/View/CurveCanvasInteraction.h"

#include "Features/TabBar/ProjectsTab/PanelView/View/PrecisionGain.h"

#include <algorithm>
#include <cmath>

namespace tw {

namespace {

double length(double x, double y) { return std::hypot(x, y); }

std::optional<std::size_t> indexOf(const std::vector<CurvePoint>& points, const UUID& id) {
    auto found = std::find_if(points.begin(), points.end(), [&id](const CurvePoint& p) { return p.id == id; });
    if (found == points.end()) return std::nullopt;
    return static_cast<std::size_t>(found - points.begin());
}

} // namespace

CurveCanvasInteraction::CurveCanvasInteraction(Configuration configuration, Bindings bindings)
    : configuration_(configuration), bindings_(std::move(bindings)) {}

CanvasSize CurveCanvasInteraction::innerSize(CanvasSize canvasSize) const {
    return {canvasSize.width - 2 * configuration_.horizontalPadding,
            canvasSize.height - 2 * configuration_.verticalPadding};
}

void CurveCanvasInteraction::changed(const DragValue& value, CanvasSize canvasSize) {
    const CanvasSize inner = innerSize(canvasSize);
    if (inner.width <= 0 || inner.height <= 0) return;
    if (drag_) {
        moveStep(value, inner);
        return;
    }
    if (!pendingInsertStart_) {
        if (auto hit = hitTest(value.startLocation, inner)) beginDrag(*hit, value);
        else pendingInsertStart_ = value.startLocation;
        return;
    }
    if (length(value.translationWidth(), value.translationHeight()) < configuration_.tapSlop) return;
    if (auto inserted = insert(*pendingInsertStart_, inner)) {
        pendingInsertStart_.reset();
        beginDrag(*inserted, value);
    }
}

std::optional<UUID> CurveCanvasInteraction::hitTest(CanvasPoint location, CanvasSize inner) const {
    std::optional<UUID> best;
    double bestDistance = 0;
    for (const CurvePoint& p : bindings_.points()) {
        const double px = configuration_.horizontalPadding + inner.width * p.x;
        const double py = configuration_.verticalPadding + inner.height * (1 - p.y);
        const double d = length(px - location.x, py - location.y);
        if (d > configuration_.hitRadius) continue;
        if (!best || d < bestDistance) {
            best = p.id;
            bestDistance = d;
        }
    }
    return best;
}

void CurveCanvasInteraction::beginDrag(const UUID& id, const DragValue& value) {
    const std::vector<CurvePoint> points = bindings_.points();
    const auto index = indexOf(points, id);
    if (!index) return;
    if (bindings_.onDragStart) bindings_.onDragStart();
    bindings_.setDraggedPointId(id);
    drag_ = DragSession{id, {points[*index].x, points[*index].y},
                        {value.translationWidth(), value.translationHeight()}, value.time, 0, 0};
}

std::optional<UUID> CurveCanvasInteraction::insert(CanvasPoint location, CanvasSize inner) {
    const double spacing = configuration_.minPointSpacing;
    const double xn = (location.x - configuration_.horizontalPadding) / inner.width;
    if (!(xn > spacing && xn < 1 - spacing)) return std::nullopt;
    std::vector<CurvePoint> points = bindings_.points();
    if (std::any_of(points.begin(), points.end(), [&](const CurvePoint& p) { return std::abs(p.x - xn) < spacing; }))
        return std::nullopt;
    // The point lands on the curve as drawn; the touch's height is not used.
    const double onCurve = CurvePath::curveValue(xn, sortedByX(points), inner).value_or(xn);
    const CurvePoint added(xn, std::max(std::min(onCurve, 1.0), 0.0));
    points.push_back(added);
    bindings_.setPoints(sortedByX(points));
    return added.id;
}

void CurveCanvasInteraction::moveStep(const DragValue& value, CanvasSize inner) {
    DragSession& session = *drag_;
    const auto index = indexOf(bindings_.points(), session.pointId);
    if (!index) return;
    const double dx = value.translationWidth() - session.lastTranslation.x;
    const double dy = value.translationHeight() - session.lastTranslation.y;
    const double sample = 4 * length(value.predictedEndLocation.x - value.location.x,
                                     value.predictedEndLocation.y - value.location.y);
    session.smoothedSpeed = smoothedSpeed(session.smoothedSpeed, sample, configuration_.speedSmoothing);
    session.lastTranslation = {value.translationWidth(), value.translationHeight()};
    session.lastTime = value.time;
    session.maxDistance = std::max(session.maxDistance, length(value.translationWidth(), value.translationHeight()));
    const double gain = PrecisionGain{configuration_.fineGain, configuration_.coarseGain, configuration_.fineSpeed,
                                      configuration_.coarseSpeed}(session.smoothedSpeed);
    // The constrained position is kept, so pushing against a limit builds up
    // no hidden overshoot to unwind later.
    session.position = constrainAndWrite(*index, session.position.x + dx * gain / inner.width,
                                         session.position.y - dy * gain / inner.height);
}

CanvasPoint CurveCanvasInteraction::constrainAndWrite(std::size_t index, double x, double y) {
    std::vector<CurvePoint> points = bindings_.points();
    if (index >= points.size()) return {x, y};
    x = std::clamp(x, 0.0, 1.0);
    y = std::clamp(y, 0.0, 1.0);
    if (index == 0) {
        x = 0;
    } else if (index == points.size() - 1) {
        x = 1;
    } else {
        const std::vector<CurvePoint> sorted = sortedByX(points);
        if (const auto k = indexOf(sorted, points[index].id)) {
            const double spacing = configuration_.minPointSpacing;
            const double lower = *k == 0 ? 0.0 : sorted[*k - 1].x + spacing;
            const double upper = *k + 1 == sorted.size() ? 1.0 : sorted[*k + 1].x - spacing;
            x = std::max(lower, std::min(x, upper));
        }
    }
    points[index].x = x;
    points[index].y = y;
    bindings_.setPoints(std::move(points));
    return {x, y};
}

void CurveCanvasInteraction::ended(const DragValue& value) {
    pendingInsertStart_.reset();
    if (!drag_) return;
    const double distance =
        std::max(length(value.translationWidth(), value.translationHeight()), drag_->maxDistance);
    if (distance < configuration_.tapSlop) {
        if (lastTap_ && lastTap_->pointId == drag_->pointId &&
            value.time - lastTap_->time < configuration_.doubleTapInterval) {
            remove(drag_->pointId);
            lastTap_.reset();
        } else {
            lastTap_ = LastTap{drag_->pointId, value.time};
        }
    } else {
        lastTap_.reset();
    }
    drag_.reset();
    bindings_.setDraggedPointId(std::nullopt);
    if (bindings_.onDragEnd) bindings_.onDragEnd();
}

void CurveCanvasInteraction::remove(const UUID& id) {
    std::vector<CurvePoint> points = bindings_.points();
    const auto index = indexOf(points, id);
    if (!index || *index == 0 || *index + 1 >= points.size()) return;
    points.erase(points.begin() + static_cast<std::ptrdiff_t>(*index));
    bindings_.setPoints(std::move(points));
}

} // namespace tw
