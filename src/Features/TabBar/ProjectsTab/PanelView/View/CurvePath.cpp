#include "Features/TabBar/ProjectsTab/PanelView/View/CurvePath.h"

#include <algorithm>

namespace tw {

namespace {

constexpr double minimumWidth = 0.001;
constexpr double maximumSlope = 3;

double slopeBetween(const CanvasPoint& a, const CanvasPoint& b) {
    const double dx = b.x - a.x;
    return dx > minimumWidth ? (b.y - a.y) / dx : 0.0;
}

CurvePath::Segment cubicSegment(std::span<const CanvasPoint> p, std::size_t i, double height) {
    const std::size_t last = p.size() - 2;
    const double chord = (p[i + 1].y - p[i].y) / (p[i + 1].x - p[i].x);
    const double m0 = std::clamp(i == 0 ? chord : slopeBetween(p[i - 1], p[i + 1]), -maximumSlope, maximumSlope);
    const double m1 = std::clamp(i == last ? chord : slopeBetween(p[i], p[i + 2]), -maximumSlope, maximumSlope);
    const double t = (p[i + 1].x - p[i].x) / 3;
    const CanvasPoint first{p[i].x + t, std::clamp(p[i].y + t * m0, 0.0, height)};
    const CanvasPoint second{p[i + 1].x - t, std::clamp(p[i + 1].y - t * m1, 0.0, height)};
    return {p[i], p[i + 1], CurvePath::Controls{first, second}};
}

double cubic(double a, double b, double c, double d, double t) {
    const double u = 1 - t;
    return u * u * u * a + 3 * t * u * u * b + 3 * t * t * u * c + t * t * t * d;
}

} // namespace

std::vector<CurvePoint> sortedByX(std::span<const CurvePoint> points) {
    std::vector<CurvePoint> sorted(points.begin(), points.end());
    std::stable_sort(sorted.begin(), sorted.end(), [](const CurvePoint& a, const CurvePoint& b) { return a.x < b.x; });
    return sorted;
}

std::vector<CurvePath::Segment> CurvePath::makeSegments(std::span<const CurvePoint> points, CanvasSize size) {
    if (points.size() < 2) return {};
    std::vector<CanvasPoint> p;
    p.reserve(points.size());
    for (const CurvePoint& point : sortedByX(points))
        p.push_back({point.x * size.width, size.height * (1 - point.y)});
    if (p.size() == 2) return {Segment{p[0], p[1], std::nullopt}};
    std::vector<Segment> segments;
    segments.reserve(p.size() - 1);
    for (std::size_t i = 0; i + 1 < p.size(); ++i) {
        if (p[i + 1].x - p[i].x <= minimumWidth) segments.push_back({p[i], p[i + 1], std::nullopt});
        else segments.push_back(cubicSegment(p, i, size.height));
    }
    return segments;
}

std::optional<double> CurvePath::curveValue(double x, std::span<const CurvePoint> points, CanvasSize size) {
    const std::vector<Segment> segments = makeSegments(points, size);
    if (segments.empty() || size.width <= 0 || size.height <= 0) return std::nullopt;
    const double target = x * size.width;
    auto found = std::find_if(segments.begin(), segments.end(), [target](const Segment& s) { return s.end.x >= target; });
    const Segment& s = found == segments.end() ? segments.back() : *found;
    const double span = s.end.x - s.start.x;
    const double t = span <= 0 ? 0.0 : std::clamp((target - s.start.x) / span, 0.0, 1.0);
    const double y = s.controls ? cubic(s.start.y, s.controls->first.y, s.controls->second.y, s.end.y, t)
                                : s.start.y + (s.end.y - s.start.y) * t;
    return 1 - y / size.height;
}

} // namespace tw
