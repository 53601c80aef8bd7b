/*
 * Tops up the tracked points with new corners found on the half-resolution pyramid level. Each
 * pixel is scored by how strongly its surroundings vary in both directions, and the frame is
 * divided into a grid whose cells get a quota based on the points they already hold. Within a cell
 * the strongest local peaks go first, and a finer occupancy map, filled from existing points and
 * then from accepted corners, keeps them spread out. Stored positions are level-0 pixels while the
 * scores are indexed in level-1 pixels, hence the factors of two.
 */
#include "Stabilization/StabilizationPointTracker.h"

#include <algorithm>
#include <cmath>

namespace tw {

namespace {

// Level-0 pixels per side of an occupancy cell: no two new corners closer.
constexpr std::int64_t kOccupancyCell = 6;
// Detection stays this many level-1 pixels clear of the border.
constexpr std::int64_t kBorder = 4;

// The smaller eigenvalue of the structure tensor summed over 3 × 3 boxes
// (border pixels repeated): high only where the texture varies both ways.
std::vector<float> minimumEigenvalues(const Plane& p) {
    const std::int64_t w = p.w, h = p.h;
    std::vector<float> lambda(p.pixels.size());
    std::vector<float> xx(p.pixels.size()), xy(p.pixels.size()), yy(p.pixels.size());
    for (std::size_t i = 0; i < xx.size(); ++i) {
        xx[i] = p.gx[i] * p.gx[i];
        xy[i] = p.gx[i] * p.gy[i];
        yy[i] = p.gy[i] * p.gy[i];
    }
    auto boxSum = [&](const std::vector<float>& v, std::int64_t x, std::int64_t y) {
        float sum = 0;
        for (std::int64_t k = -1; k <= 1; ++k)
            for (std::int64_t i = -1; i <= 1; ++i)
                sum += v[p.index(std::clamp(x + i, std::int64_t{0}, w - 1), std::clamp(y + k, std::int64_t{0}, h - 1))];
        return sum;
    };
    for (std::int64_t y = 0; y < h; ++y)
        for (std::int64_t x = 0; x < w; ++x) {
            const float sxx = boxSum(xx, x, y), sxy = boxSum(xy, x, y), syy = boxSum(yy, x, y);
            // Closed form for a symmetric 2 × 2 matrix: the mean of the diagonal minus the root.
            // Sums of 10, 3 and 2 (xx, xy, yy) give 6 - 5 = 1, while a straight edge with 10, 0
            // and 0 gives 5 - 5 = 0 and so never ranks as a corner.
            const float half = (sxx - syy) / 2;
            lambda[p.index(x, y)] = (sxx + syy) / 2 - std::sqrt(half * half + sxy * sxy);
        }
    return lambda;
}

// Position in level-1 pixels, converted to level 0 only on acceptance.
struct Candidate {
    float lambda;
    std::int64_t x, y;
};

} // namespace

void StabilizationPointTracker::detectCorners(const Plane& level1) {
    const std::int64_t w = level1.w, h = level1.h;
    const std::vector<float> lambda = minimumEigenvalues(level1);
    const float lambdaMax = lambda.empty() ? 0.0f : *std::max_element(lambda.begin(), lambda.end());
    // A textureless or empty plane ends here, which also protects the later divisions by
    // lambdaMax.
    if (!(lambdaMax > 0)) return;

    // Twice the level-1 size is the level-0 size. The map has one more row and column than the
    // quotient to hold the partial cell at the far edge: w = 320 gives gc = 106, and x = 639 falls
    // in column 106.
    const std::int64_t gc = 2 * w / kOccupancyCell, gr = 2 * h / kOccupancyCell;
    std::vector<bool> occupied(static_cast<std::size_t>((gc + 1) * (gr + 1)), false);
    auto occupancyCell = [&](float x, float y) {
        const auto row = std::min(gr, static_cast<std::int64_t>(std::floor(y / kOccupancyCell)));
        const auto column = std::min(gc, static_cast<std::int64_t>(std::floor(x / kOccupancyCell)));
        return static_cast<std::size_t>(std::max<std::int64_t>(row, 0) * (gc + 1) + std::max<std::int64_t>(column, 0));
    };
    std::vector<std::int64_t> counts(static_cast<std::size_t>(gridX * gridY), 0);
    for (std::size_t i = 0; i < xs_.size(); ++i) {
        occupied[occupancyCell(xs_[i], ys_[i])] = true;
        // Halving brings the point to level 1 before it is mapped to the grid, and the clamp keeps
        // points at or past the border in an edge cell.
        const auto column = std::clamp<std::int64_t>(static_cast<std::int64_t>(xs_[i] / 2) * gridX / w, 0, gridX - 1);
        const auto row = std::clamp<std::int64_t>(static_cast<std::int64_t>(ys_[i] / 2) * gridY / h, 0, gridY - 1);
        ++counts[static_cast<std::size_t>(row * gridX + column)];
    }

    const std::int64_t capacity = config_.target / 72;
    // The allowance per cell shrinks as the set fills, so a nearly full set is renewed gently.
    // With a target of 1440, no points allow 12 per cell, 1152 points allow 4, and a full set
    // allows 2. The capacity of 20 still limits the cell's total.
    const std::int64_t extra = std::max<std::int64_t>(1, (config_.target - static_cast<std::int64_t>(xs_.size())) / 144 + 2);
    std::vector<Candidate> candidates;
    for (std::int64_t r = 0; r < gridY; ++r)
        for (std::int64_t c = 0; c < gridX; ++c) {
            const std::int64_t allowed = std::min(capacity - counts[static_cast<std::size_t>(r * gridX + c)], extra);
            if (allowed < 1) continue;
            // The border margin also keeps the neighbour reads below, at x ± 1 and y ± 1, inside
            // the plane.
            const std::int64_t y0 = std::max(r * h / gridY, kBorder), y1 = std::min((r + 1) * h / gridY, h - kBorder);
            const std::int64_t x0 = std::max(c * w / gridX, kBorder), x1 = std::min((c + 1) * w / gridX, w - kBorder);
            float cellMax = 0;
            for (std::int64_t y = y0; y < y1; ++y)
                for (std::int64_t x = x0; x < x1; ++x) cellMax = std::max(cellMax, lambda[level1.index(x, y)]);
            // The per-cell threshold lets dim regions contribute. With a frame maximum of 1000 and
            // a cell maximum of 8 it is 3, so that cell can yield corners, whereas the global
            // threshold of 10 would leave it empty.
            const float threshold = config_.perCellCorners ? std::max(0.003f * lambdaMax, 0.05f * cellMax)
                                                           : 0.01f * lambdaMax;
            candidates.clear();
            for (std::int64_t y = y0; y < y1; ++y)
                for (std::int64_t x = x0; x < x1; ++x) {
                    const float l = lambda[level1.index(x, y)];
                    // Equal neighbours both pass, so a flat-topped peak yields several candidates,
                    // which the occupancy map then thins.
                    if (l > threshold && l >= lambda[level1.index(x - 1, y)] && l >= lambda[level1.index(x + 1, y)] &&
                        l >= lambda[level1.index(x, y - 1)] && l >= lambda[level1.index(x, y + 1)])
                        candidates.push_back({l, x, y});
                }
            // A stable sort keeps scan order among equal scores, so the choice is repeatable.
            std::stable_sort(candidates.begin(), candidates.end(),
                             [](const Candidate& a, const Candidate& b) { return a.lambda > b.lambda; });
            std::int64_t added = 0;
            for (const Candidate& k : candidates) {
                if (added >= allowed || static_cast<std::int64_t>(xs_.size()) >= config_.target) break;
                // Level-1 pixel k covers level-0 pixels 2k and 2k + 1, whose midpoint is 2k + 0.5:
                // column 10 becomes 20.5.
                const float x = 2.0f * static_cast<float>(k.x) + 0.5f, y = 2.0f * static_cast<float>(k.y) + 0.5f;
                const std::size_t cell = occupancyCell(x, y);
                // A blocked candidate costs nothing from the cell's allowance, so the next weaker
                // one gets its chance.
                if (occupied[cell]) continue;
                occupied[cell] = true;
                appendCorner(x, y, std::min(k.lambda / lambdaMax, 1.0f));
                ++added;
            }
        }
}

} // namespace tw
