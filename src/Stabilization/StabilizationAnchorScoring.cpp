#include "Stabilization/StabilizationPointTracker.h"

#include <algorithm>
#include <cmath>

namespace tw {

namespace {

constexpr std::size_t kMinimumCandidates = 30;
constexpr std::size_t kMinimumInliers = 20;
constexpr std::uint8_t kMostStrikes = 9;

struct Motion {
    float x = 0, y = 0, vx = 0, vy = 0;
};

float medianOf(std::vector<float> values) {
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2), values.end());
    return values[values.size() / 2];
}

// The residual of every candidate against the rigid motion (rotation about
// the centroid plus the centroid's shift) fitted to the inliers; none when
// too few inliers are left to trust the fit.
std::optional<std::vector<float>> rigidResiduals(const std::vector<Motion>& points, const std::vector<bool>& inlier) {
    double cx = 0, cy = 0, px = 0, py = 0;
    std::size_t count = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (!inlier[i]) continue;
        cx += points[i].x;
        cy += points[i].y;
        px += points[i].x - points[i].vx;
        py += points[i].y - points[i].vy;
        ++count;
    }
    if (count < kMinimumInliers) return std::nullopt;
    const double n = static_cast<double>(count);
    cx /= n, cy /= n, px /= n, py /= n;
    double cross = 0, dot = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (!inlier[i]) continue;
        const double ax = points[i].x - points[i].vx - px, ay = points[i].y - points[i].vy - py;
        const double bx = points[i].x - cx, by = points[i].y - cy;
        cross += ax * by - bx * ay;
        dot += bx * ax + by * ay;
    }
    const double theta = std::atan2(cross, dot), c = std::cos(theta), s = std::sin(theta);
    std::vector<float> residuals(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        const double ax = points[i].x - points[i].vx - px, ay = points[i].y - points[i].vy - py;
        const double ex = cx + c * ax - s * ay - points[i].x, ey = cy + s * ax + c * ay - points[i].y;
        // Residuals are pixels: no overflow for hypot to guard against, and a
        // square root is several times cheaper here, once per point per pass.
        residuals[i] = static_cast<float>(std::sqrt(ex * ex + ey * ey));
    }
    return residuals;
}

float inlierMedian(const std::vector<float>& residuals, const std::vector<bool>& inlier) {
    std::vector<float> values;
    for (std::size_t i = 0; i < residuals.size(); ++i)
        if (inlier[i]) values.push_back(residuals[i]);
    return medianOf(std::move(values));
}

} // namespace

void StabilizationPointTracker::scoreAnchors(std::vector<bool>& kept) {
    std::vector<std::size_t> index;
    std::vector<Motion> points;
    for (std::size_t i = 0; i < xs_.size(); ++i)
        if (kept[i] && ages_[i] > 0) {
            index.push_back(i);
            points.push_back({xs_[i], ys_[i], vxs_[i], vys_[i]});
        }
    if (points.size() < kMinimumCandidates) return;

    std::vector<bool> inlier(points.size(), true);
    const auto first = rigidResiduals(points, inlier);
    if (!first) return;
    const float firstMedian = inlierMedian(*first, inlier);
    for (std::size_t i = 0; i < points.size(); ++i) inlier[i] = (*first)[i] <= 3 * firstMedian + 0.05f;
    const auto second = rigidResiduals(points, inlier);
    if (!second) return;
    // The frame's robust residual scale, floored so a near-perfect fit does not
    // turn sub-pixel noise into outliers.
    const float scale = std::max(2.5f * inlierMedian(*second, inlier), 0.75f);

    for (std::size_t c = 0; c < points.size(); ++c) {
        const std::size_t i = index[c];
        const float w = std::min((*second)[c] / scale, 10.0f);
        anchorScores_[i] = ages_[i] < 2 ? w : 0.4f * w + 0.6f * anchorScores_[i];
        if (config_.dropOnStrikes) {
            if (w > 1) {
                strikes_[i] = static_cast<std::uint8_t>(std::min<int>(strikes_[i] + 1, kMostStrikes));
                if (strikes_[i] >= 2) kept[i] = false;
            } else if (strikes_[i] > 0) {
                --strikes_[i];
            }
        } else if (anchorScores_[i] > 3) {
            kept[i] = false;
        }
    }
}

} // namespace tw
