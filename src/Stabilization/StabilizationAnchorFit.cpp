/*
 * Recovers one rigid motion, a rotation plus a shift, from each anchor's matched point pairs. The
 * pairs are centred and lens-corrected, a fixed sampling sequence picks the two-point model with
 * the widest agreement, and refits over the agreeing pairs sharpen it. Lengths stay in centred
 * pixels until the shift is divided by the frame height on return. The batch entry point spreads
 * anchors over the shared thread pool, one result slot per anchor, and gathers the successes
 * afterwards.
 */
#include "Stabilization/StabilizationAnchorFit.h"

#include "Platform/Image/ThreadPool.h"
#include "Stabilization/RigidFit.h"
#include "Stabilization/StabilizationLens.h"

#include <algorithm>
#include <cmath>

namespace tw {

namespace {

constexpr double kInlierSquared = StabilizationAnchorFit::kInlierPixels * StabilizationAnchorFit::kInlierPixels;

struct Undistorted {
    std::vector<Point2> keyframe, current;
};

// Coordinates come back relative to the frame centre, so every rotation fitted to them turns about
// that centre. The radius is measured in half diagonals: r2 is 0 at the centre and 1 at a corner,
// whatever the frame size.
Undistorted undistort(std::span<const std::array<double, 4>> pairs, double width, double height, double k1) {
    const double cx = width / 2, cy = height / 2, norm = std::hypot(cx, cy);
    const auto one = [&](double x, double y) {
        const double px = x - cx, py = y - cy;
        const double r2 = (px / norm) * (px / norm) + (py / norm) * (py / norm);
        const double f = StabilizationLens::undistortFactor(k1, r2);
        return Point2{px * f, py * f};
    };
    Undistorted u;
    u.keyframe.reserve(pairs.size());
    u.current.reserve(pairs.size());
    for (const auto& p : pairs) {
        u.keyframe.push_back(one(p[0], p[1]));
        u.current.push_back(one(p[2], p[3]));
    }
    return u;
}

// Calls `take(i)` for every pair the motion carries within the inlier radius.
template <class Take>
void forAgreeing(const Undistorted& u, const FrameMotion& m, Take&& take) {
    const double c = std::cos(m.dAngle), s = std::sin(m.dAngle);
    for (std::size_t i = 0; i < u.keyframe.size(); ++i) {
        const auto& a = u.keyframe[i];
        const double ex = c * a[0] - s * a[1] + m.dx - u.current[i][0];
        const double ey = s * a[0] + c * a[1] + m.dy - u.current[i][1];
        // Comparing squares avoids a root per pair: errors of 0.06 and 0.06 px give 0.0072, within
        // 0.01. A NaN error fails the test, so a non-finite model gathers no inliers.
        if (ex * ex + ey * ey <= kInlierSquared) take(i);
    }
}

std::vector<std::size_t> agreeing(const Undistorted& u, const FrameMotion& m) {
    std::vector<std::size_t> inliers;
    forAgreeing(u, m, [&](std::size_t i) { inliers.push_back(i); });
    return inliers;
}

// The sampling only compares counts: no list is made for them.
std::size_t agreeingCount(const Undistorted& u, const FrameMotion& m) {
    std::size_t count = 0;
    forAgreeing(u, m, [&](std::size_t) { ++count; });
    return count;
}

bool finite(const FrameMotion& m) { return std::isfinite(m.dx) && std::isfinite(m.dy) && std::isfinite(m.dAngle); }

// The two-point model most pairs agree with (the first on ties).
std::optional<FrameMotion> bestSample(const Undistorted& u, double height) {
    const std::size_t n = u.keyframe.size();
    std::optional<FrameMotion> best;
    std::size_t bestCount = 0;
    int fits = 0;
    for (std::size_t k = 0; k < 4 * n && fits < StabilizationAnchorFit::kMaximumFits; ++k) {
        // Fixed strides stand in for random draws, so equal input gives an equal result. With n =
        // 40, k = 0 picks pairs 0 and 20, and k = 1 picks 39 and 29.
        const std::size_t i = (k * 7919) % n, j = (k * 104729 + n / 2) % n;
        if (i == j) continue;
        const auto& a = u.keyframe[i];
        const auto& b = u.keyframe[j];
        const double ax = a[0] - b[0], ay = a[1] - b[1];
        // Two points close together would turn tiny position noise into a large angle error, so
        // they must lie more than a third of the height apart (120 px at 360). Skipped draws use
        // up k but not the fit budget.
        if (!(ax * ax + ay * ay > height * height / 9)) continue;
        const std::array<std::size_t, 2> two{i, j};
        const FrameMotion model = rigidFit(u.keyframe, u.current, two);
        ++fits;
        const std::size_t count = agreeingCount(u, model);
        if (!best || count > bestCount) best = model, bestCount = count;
    }
    return best;
}

} // namespace

std::optional<FrameMotion> StabilizationAnchorFit::fitAnchor(std::span<const std::array<double, 4>> pairs,
                                                             double width, double height, double k1) {
    if (pairs.size() < kMinimumPairs) return std::nullopt;
    const Undistorted u = undistort(pairs, width, height, k1);
    const auto sample = bestSample(u, height);
    // No sample exists when every draw was skipped, as happens when the keyframe points are
    // bunched together.
    if (!sample) return std::nullopt;
    auto inliers = agreeing(u, *sample);
    if (inliers.size() < kMinimumInliers) return std::nullopt;
    FrameMotion model = rigidFit(u.keyframe, u.current, inliers);
    if (!finite(model)) return std::nullopt;
    // Each pass selects inliers anew, because a better model can admit pairs the previous one
    // missed. Too few inliers or a non-finite refit keeps the last good model instead of failing
    // the anchor.
    for (int pass = 0; pass < 2; ++pass) {
        inliers = agreeing(u, model);
        if (inliers.size() < kMinimumInliers) break;
        const FrameMotion refit = rigidFit(u.keyframe, u.current, inliers);
        if (finite(refit)) model = refit;
    }
    // Dividing by the height makes the shift independent of resolution: 3.6 px at height 360
    // becomes 0.01. The angle needs no scaling.
    return FrameMotion{model.dx / height, model.dy / height, model.dAngle, 0, 0, 0, false};
}

std::vector<StabilizationAnchorFit::Result> StabilizationAnchorFit::fitAnchors(
    std::span<const StabilizationAnchor> anchors, const std::function<void(double)>& progress, double width,
    double height, double k1) {
    const std::size_t count = anchors.size();
    std::vector<std::optional<FrameMotion>> fitted(count);
    // Integer division can leave an eleventh chunk: 95 anchors go as ten chunks of 9 and one of 5.
    // Without progress a single batch covers all of them.
    const std::size_t chunk = progress ? (count >= 80 ? count / 10 : 8) : std::max<std::size_t>(count, 1);
    for (std::size_t start = 0; start < count; start += chunk) {
        const std::size_t end = std::min(count, start + chunk);
        // The slots are allocated beforehand and each task writes only its own, so no lock is
        // needed. The tasks hold references to locals, so they must finish before the loop moves
        // on.
        ThreadPool::shared().run(static_cast<int>(end - start), 0, [&](int i) {
            const StabilizationAnchor& a = anchors[start + static_cast<std::size_t>(i)];
            fitted[start + static_cast<std::size_t>(i)] = fitAnchor(a.pairs, width, height, k1);
        });
        if (progress) progress(static_cast<double>(end) / static_cast<double>(count));
    }
    std::vector<Result> results;
    for (std::size_t i = 0; i < count; ++i)
        if (fitted[i]) results.push_back({anchors[i].key, anchors[i].frame, *fitted[i]});
    return results;
}

} // namespace tw
