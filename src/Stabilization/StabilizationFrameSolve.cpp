// One frame's motion from its point pairs: lens undistortion, a two-pass
// rigid fit with a median-based inlier cut, and the optional shape fit.
#include "Stabilization/StabilizationLens.h"
#include "Stabilization/StabilizationMotionSolver.h"

#include <algorithm>
#include <cmath>

namespace tw {

namespace {

constexpr double kMaxShift = 0.25;  // frame heights
constexpr double kMaxAngle = 0.1;   // radians
// As a factor this allows a zoom from about 0.923 to 1.083 between frames.
constexpr double kMaxLogScale = 0.08;
constexpr double kMaxShape = 0.04;
constexpr double kMinimumSpread = 0.09; // frame heights

struct Points {
    std::vector<std::array<double, 2>> previous, current;
    std::vector<double> weight; // local magnification at the current point
};

struct Rigid {
    double angle = 0;
    std::array<double, 2> shift{}, meanPrevious{}, meanCurrent{};
};

// Least-squares rotation and shift taking previous onto current: the angle comes from the points
// about their means, and the shift then makes the means coincide. Previous (±1, 0) and current (0,
// ±1) give cross 2, dot 0 and an angle of π/2. At least one inlier is needed, as n divides the
// sums.
Rigid fitRigid(const Points& p, const std::vector<bool>& inlier) {
    Rigid r;
    double n = 0;
    for (std::size_t i = 0; i < inlier.size(); ++i) {
        if (!inlier[i]) continue;
        r.meanPrevious[0] += p.previous[i][0], r.meanPrevious[1] += p.previous[i][1];
        r.meanCurrent[0] += p.current[i][0], r.meanCurrent[1] += p.current[i][1];
        ++n;
    }
    for (auto* m : {&r.meanPrevious, &r.meanCurrent}) (*m)[0] /= n, (*m)[1] /= n;
    double cross = 0, dot = 0;
    for (std::size_t i = 0; i < inlier.size(); ++i) {
        if (!inlier[i]) continue;
        const double px = p.previous[i][0] - r.meanPrevious[0], py = p.previous[i][1] - r.meanPrevious[1];
        const double qx = p.current[i][0] - r.meanCurrent[0], qy = p.current[i][1] - r.meanCurrent[1];
        cross += px * qy - py * qx;
        dot += px * qx + py * qy;
    }
    r.angle = std::atan2(cross, dot);
    const double c = std::cos(r.angle), s = std::sin(r.angle);
    r.shift = {r.meanCurrent[0] - (c * r.meanPrevious[0] - s * r.meanPrevious[1]),
               r.meanCurrent[1] - (s * r.meanPrevious[0] + c * r.meanPrevious[1])};
    return r;
}

std::vector<double> residuals(const Points& p, const Rigid& r) {
    const double c = std::cos(r.angle), s = std::sin(r.angle);
    std::vector<double> out(p.previous.size());
    for (std::size_t i = 0; i < out.size(); ++i) {
        const auto& a = p.previous[i];
        const double ex = c * a[0] - s * a[1] + r.shift[0] - p.current[i][0];
        const double ey = s * a[0] + c * a[1] + r.shift[1] - p.current[i][1];
        // Dividing by the magnification stops points that the lens correction enlarges from
        // looking worse than others; the floor of 0.2 caps the raise at five times.
        out[i] = std::sqrt(ex * ex + ey * ey) / std::max(p.weight[i], 0.2);
    }
    return out;
}

// The value at the middle of the sorted values; only that one is put in place.
double middle(std::vector<double> values) {
    // Needs at least one value. It works on its own copy, so the caller's order, which matches the
    // points, survives.
    const auto mid = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), mid, values.end());
    return *mid;
}

std::size_t countOf(const std::vector<bool>& marks) {
    return static_cast<std::size_t>(std::count(marks.begin(), marks.end(), true));
}

struct Shape {
    double logScale = 0, stretch = 0, shear = 0;
    std::array<double, 2> shift{};
};

// Also false for NaN and infinity, so a broken fit cannot pass a limit.
bool within(double value, double limit) { return std::isfinite(value) && std::abs(value) <= limit; }

// Zoom and the symmetric non-rigid part, when the inliers spread widely enough
// to tell them from noise.
std::optional<Shape> fitShape(const Points& p, const std::vector<bool>& inlier, double angle, double height) {
    const std::size_t count = countOf(inlier);
    if (count < static_cast<std::size_t>(StabilizationMotionSolver::minimumPoints)) return std::nullopt;
    const double n = static_cast<double>(count);
    std::array<double, 2> mp{}, mq{};
    for (std::size_t i = 0; i < inlier.size(); ++i)
        if (inlier[i]) mp[0] += p.previous[i][0], mp[1] += p.previous[i][1], mq[0] += p.current[i][0], mq[1] += p.current[i][1];
    mp[0] /= n, mp[1] /= n, mq[0] /= n, mq[1] /= n;
    double sxx = 0, syy = 0, sxy = 0, c00 = 0, c01 = 0, c10 = 0, c11 = 0;
    for (std::size_t i = 0; i < inlier.size(); ++i) {
        if (!inlier[i]) continue;
        const double px = p.previous[i][0] - mp[0], py = p.previous[i][1] - mp[1];
        const double qx = p.current[i][0] - mq[0], qy = p.current[i][1] - mq[1];
        sxx += px * px, syy += py * py, sxy += px * py;
        c00 += qx * px, c01 += qx * py, c10 += qy * px, c11 += qy * py;
    }
    const double tr = (sxx + syy) / n, det = sxx * syy - sxy * sxy;
    // The smaller eigenvalue of the covariance, which is the variance along the narrowest
    // direction. Variances of 40000 and 10000 without covariance give 25000 − 15000 = 10000, a
    // spread of 100, enough at a height of 1000, where 90 is needed. Points on one line give about
    // 0 and no shape.
    const double lambda = tr / 2 - std::sqrt(tr * tr / 4 - det / (n * n));
    // Written as negated comparisons so that a NaN, such as the root of a slightly negative
    // lambda, is rejected.
    if (!std::isfinite(lambda) || !(std::abs(det) > 1e-9) || !(std::sqrt(lambda) >= kMinimumSpread * height))
        return std::nullopt;
    // A = C · P⁻¹ with P the previous points' scatter.
    const double a00 = (c00 * syy - c01 * sxy) / det, a01 = (c01 * sxx - c00 * sxy) / det;
    const double a10 = (c10 * syy - c11 * sxy) / det, a11 = (c11 * sxx - c10 * sxy) / det;
    const double detA = a00 * a11 - a01 * a10;
    // A mirrored or collapsed fit has no positive area factor, so there is no zoom to take a root
    // for.
    if (!(detA > 0)) return std::nullopt;
    // s is the square root of the area change and phi the rotation nearest to A; taking both out
    // leaves a symmetric matrix M with determinant 1.
    const double s = std::sqrt(detA), phi = std::atan2(a10 - a01, a00 + a11);
    Shape shape;
    shape.logScale = std::log(s);
    if (!within(shape.logScale, kMaxLogScale)) return std::nullopt;
    const double cp = std::cos(phi), sp = std::sin(phi);
    // M = R(−φ)·A / s
    const double m00 = (cp * a00 + sp * a10) / s, m01 = (cp * a01 + sp * a11) / s;
    const double m10 = (-sp * a00 + cp * a10) / s, m11 = (-sp * a01 + cp * a11) / s;
    // For A = diag(1.03, 0.99), s is about 1.0098, M about diag(1.02, 0.9804) and the stretch
    // about 0.0198.
    shape.stretch = (m00 - m11) / 2;
    shape.shear = (m01 + m10) / 2;
    if (!within(shape.stretch, kMaxShape) || !within(shape.shear, kMaxShape)) return std::nullopt;
    // The shift goes with the rigid angle, which the rest of the motion uses.
    const double bx = (1 + shape.stretch) * mp[0] + shape.shear * mp[1];
    const double by = shape.shear * mp[0] + (1 - shape.stretch) * mp[1];
    const double c = std::cos(angle), sn = std::sin(angle);
    // Chosen so that zoom, shape and rotation together carry the previous mean exactly onto the
    // current one.
    shape.shift = {mq[0] - s * (c * bx - sn * by), mq[1] - s * (sn * bx + c * by)};
    if (!within(shape.shift[0], kMaxShift * height) || !within(shape.shift[1], kMaxShift * height))
        return std::nullopt;
    return shape;
}

} // namespace

std::optional<StabilizationMotionSolver::Solved> StabilizationMotionSolver::solveFrame(std::span<const Pair> pairs,
                                                                                       double k1) const {
    const auto minimum = static_cast<std::size_t>(minimumPoints);
    if (pairs.size() < minimum) return std::nullopt;
    Points p;
    p.previous.reserve(pairs.size());
    p.current.reserve(pairs.size());
    p.weight.reserve(pairs.size());
    // Coordinates are taken from centre_, so the fitted rotation turns about it. Only the current
    // point asks for a weight, which stays 1 without a lens.
    const auto undistort = [&](double x, double y, double* weight) {
        double ax = x - centre_[0], ay = y - centre_[1];
        if (k1 != 0) {
            const double r2 = (ax * ax + ay * ay) / (norm_ * norm_);
            const double f = StabilizationLens::undistortFactor(k1, r2);
            ax *= f, ay *= f;
            if (weight) *weight = StabilizationLens::magnification(k1, r2);
        } else if (weight) {
            *weight = 1;
        }
        return std::array<double, 2>{ax, ay};
    };
    for (const Pair& pair : pairs) {
        double w = 1;
        p.previous.push_back(undistort(pair[0], pair[1], nullptr));
        p.current.push_back(undistort(pair[2], pair[3], &w));
        p.weight.push_back(w);
    }

    std::vector<bool> inlier(pairs.size(), true);
    Rigid rigid = fitRigid(p, inlier);
    std::vector<double> r = residuals(p, rigid);
    // The median is little affected by outliers. A median of 0.5 gives a limit of 1.55; the added
    // 0.05 keeps a near-perfect fit from discarding points over rounding.
    const double threshold = 3 * middle(r) + 0.05;
    for (std::size_t i = 0; i < r.size(); ++i) inlier[i] = r[i] <= threshold;
    if (countOf(inlier) < minimum) return std::nullopt;
    // Refitted without the outliers, which had pulled on the first fit; the inlier set itself is
    // not cut again.
    rigid = fitRigid(p, inlier);
    r = residuals(p, rigid);
    std::vector<double> kept;
    kept.reserve(r.size());
    for (std::size_t i = 0; i < r.size(); ++i)
        if (inlier[i]) kept.push_back(r[i]);
    // The median over the inliers of the rigid fit, not divided by the frame height; it is
    // reported also when the shape fit supplies the motion.
    const double residual = middle(std::move(kept));

    const double height = size_[1];
    const double tx = rigid.shift[0] / height, ty = rigid.shift[1] / height;
    // Checked before the shape fit, so an implausible rigid motion rejects the frame, while a
    // failed shape fit only falls back to the rigid result.
    if (!std::isfinite(tx) || !std::isfinite(ty) || !std::isfinite(rigid.angle) || std::abs(tx) > kMaxShift ||
        std::abs(ty) > kMaxShift || std::abs(rigid.angle) > kMaxAngle)
        return std::nullopt;
    // The shape brings its own shift, but the angle remains the rigid one.
    if (const auto shape = fitShape(p, inlier, rigid.angle, height))
        return Solved{{shape->shift[0] / height, shape->shift[1] / height, rigid.angle, shape->logScale, shape->stretch,
                       shape->shear, true},
                      residual};
    return Solved{{tx, ty, rigid.angle, 0, 0, 0, false}, residual};
}

} // namespace tw
