#include "Features/TabBar/ProjectsTab/PanelView/Domain/Values/MonotoneCurve.h"

#include "Features/TabBar/ProjectsTab/PanelView/Domain/Values/CurveInterpolation.h"

#include <cmath>

namespace tw {

namespace {

std::vector<double> secantSlopes(const std::vector<double>& xs, const std::vector<double>& ys) {
    std::vector<double> slopes(xs.size() - 1, 0.0);
    for (std::size_t k = 0; k + 1 < xs.size(); ++k) {
        const double dx = xs[k + 1] - xs[k];
        if (dx > 0) slopes[k] = (ys[k + 1] - ys[k]) / dx;
    }
    return slopes;
}

// Fritsch-Carlson: start from the mean of neighbouring secants, then pull the
// tangents of each segment into the circle of radius 3 (in units of the
// segment's secant) that keeps the cubic monotone. Segments are visited left to
// right and each sees the tangents the previous one left.
std::vector<double> limitedTangents(const std::vector<double>& slopes) {
    const std::size_t n = slopes.size();
    std::vector<double> tangents(n + 1);
    tangents[0] = slopes[0];
    tangents[n] = slopes[n - 1];
    for (std::size_t i = 1; i < n; ++i) tangents[i] = (slopes[i - 1] + slopes[i]) * 0.5;
    for (std::size_t k = 0; k < n; ++k) {
        if (slopes[k] == 0) {
            tangents[k] = 0;
            tangents[k + 1] = 0;
            continue;
        }
        const double a = tangents[k] / slopes[k];
        const double b = tangents[k + 1] / slopes[k];
        const double radius2 = a * a + b * b;
        if (radius2 > 9) {
            const double scale = 3 / std::sqrt(radius2);
            tangents[k] *= scale;
            tangents[k + 1] *= scale;
        }
    }
    return tangents;
}

} // namespace

MonotoneCurve::MonotoneCurve(std::span<const CurvePoint> points) {
    if (points.size() < 2) return;
    xs_.reserve(points.size());
    ys_.reserve(points.size());
    for (const CurvePoint& point : points) {
        xs_.push_back(point.x);
        ys_.push_back(point.y);
    }
    tangents_ = limitedTangents(secantSlopes(xs_, ys_));
}

double MonotoneCurve::operator()(double x) const {
    if (xs_.size() < 2) return x;
    if (x <= xs_.front()) return ys_.front();
    if (x >= xs_.back()) return ys_.back();
    // The last segment whose start is at or before x: of two points at the same
    // level, the later one's segment wins.
    std::size_t k = 0;
    for (std::size_t i = 0; i + 1 < xs_.size(); ++i)
        if (xs_[i] <= x) k = i;
    const double h = xs_[k + 1] - xs_[k];
    if (!(h > 0)) return ys_[k];
    const double t = (x - xs_[k]) / h;
    const double t2 = t * t;
    const double t3 = t2 * t;
    return (2 * t3 - 3 * t2 + 1) * ys_[k] + h * (t3 - 2 * t2 + t) * tangents_[k] + (3 * t2 - 2 * t3) * ys_[k + 1] +
           h * (t3 - t2) * tangents_[k + 1];
}

double interpolateCurve(std::span<const CurvePoint> points, double x) { return MonotoneCurve(points)(x); }

} // namespace tw
