/*
 * Thins a brush stroke in two passes. markKept flags the points that stray too far from the chord
 * of their span, splitting each span at its farthest point, and simplifyStroke collects the
 * flagged points in their original order. If that still leaves too many, an even pick over the
 * survivors brings the count down to the limit.
 */
#include "Rendering/Masks/StrokeSimplifier.h"

#include <algorithm>
#include <cmath>

namespace tw {

namespace {

float squaredDistanceToSegment(Float2 q, Float2 start, Float2 end) {
    const float dx = end[0] - start[0], dy = end[1] - start[1];
    // This is the squared length; the floor avoids dividing by zero when both ends coincide, in
    // which case t is 0 and the distance to the start comes out.
    const float length = std::max(dx * dx + dy * dy, 1e-12f);
    const float qx = q[0] - start[0], qy = q[1] - start[1];
    const float t = std::clamp((qx * dx + qy * dy) / length, 0.0f, 1.0f);
    const float ex = qx - dx * t, ey = qy - dy * t;
    return ex * ex + ey * ey;
}

// An explicit stack instead of recursion: a 10,000-point scribble must not
// exhaust the thread's stack. Start-to-split is reduced before split-to-end,
// which keeps the same points as the recursive order.
void markKept(std::span<const Float2> points, float toleranceSquared, std::vector<bool>& kept) {
    // Needs at least one point, or size() - 1 would wrap; simplifyStroke calls it with three or
    // more.
    std::vector<std::pair<std::size_t, std::size_t>> spans{{0, points.size() - 1}};
    while (!spans.empty()) {
        const auto [first, last] = spans.back();
        spans.pop_back();
        if (last <= first + 1) continue;
        std::size_t farthest = first + 1;
        // Below every real distance, so even a point lying exactly on the chord is recorded. On a
        // tie the earliest point wins.
        float farthestDistance = -1.0f;
        for (std::size_t i = first + 1; i < last; ++i) {
            const float d = squaredDistanceToSegment(points[i], points[first], points[last]);
            if (d > farthestDistance) {
                farthestDistance = d;
                farthest = i;
            }
        }
        if (farthestDistance <= toleranceSquared) continue;
        kept[farthest] = true;
        spans.emplace_back(farthest, last);
        spans.emplace_back(first, farthest);
    }
}

} // namespace

std::vector<Float2> simplifyStroke(std::span<const Float2> points, int maxPoints, float tolerance) {
    if (points.size() < 3) return {points.begin(), points.end()};
    std::vector<bool> kept(points.size(), false);
    kept.front() = kept.back() = true;
    markKept(points, tolerance * tolerance, kept);
    std::vector<Float2> result;
    for (std::size_t i = 0; i < points.size(); ++i)
        if (kept[i]) result.push_back(points[i]);
    // A limit of zero or less turns the thinning off.
    if (maxPoints <= 0 || result.size() <= static_cast<std::size_t>(maxPoints)) return result;
    const float step = static_cast<float>(result.size()) / static_cast<float>(maxPoints);
    std::vector<Float2> thinned;
    thinned.reserve(static_cast<std::size_t>(maxPoints));
    for (int i = 0; i < maxPoints; ++i) {
        // With 10 points and a limit of 4 the step is 2.5, giving indices 0, 2, 5 and 7.
        const auto index = static_cast<std::size_t>(std::floor(step * static_cast<float>(i)));
        thinned.push_back(result[std::min(index, result.size() - 1)]);
    }
    return thinned;
}

} // namespace tw
