// How calm a candidate plan makes the clip look: tracked points are carried
// into the stabilised output, each frame's common rigid motion is removed,
// and what is left along each track is compared with its own running mean.
#include "Rendering/Crop/RadialLens.h"
#include "Stabilization/StabilizationLens.h"
#include "Stabilization/StabilizationMotionSolver.h"
#include "Stabilization/StabilizationTrajectory.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

namespace tw {

namespace {

using Point = std::array<double, 2>;
// Mapped points are scaled to pixels of a 2160-line output, so residuals and the returned cost do
// not depend on the source resolution.
constexpr double kOutputLines = 2160;
// With fewer shared points than this, no rigid motion is fitted and the frame adds no sample to
// any track.
constexpr std::size_t kMinimumLinks = 30;

// Where a source point lands in the plan's output, in centred units of the
// frame height; none when it falls outside the picture.
struct OutputMapper {
    const StabilizationPlan& plan;
    std::array<double, 2> size;
    double radius;

    // Undoes the lens distortion, applies the inverse frame matrix and puts the distortion back,
    // the last step matching the first. Both lens steps are skipped when the coefficient is zero.
    std::optional<Point> operator()(double px, double py, const Matrix3x3& inverse) const {
        const double aspect = plan.aspect(), k = plan.lensK1();
        double x = (px / size[0] - 0.5) * aspect, y = py / size[1] - 0.5;
        if (k != 0) {
            // The squared distance is divided by the squared half diagonal, so it is 1 in the
            // corners of the picture.
            const double f = StabilizationLens::undistortFactor(k, (x * x + y * y) / (radius * radius));
            x *= f, y *= f;
        }
        const double u = x / aspect + 0.5, v = y + 0.5;
        // The first index of the matrix is the column, so u, v and 1 multiply columns 0, 1 and 2.
        const double w = u * inverse(0, 2) + v * inverse(1, 2) + inverse(2, 2);
        // Written as a negated comparison so that a NaN is rejected too, as in the picture test
        // below.
        if (!(w > 1e-9)) return std::nullopt;
        x = ((u * inverse(0, 0) + v * inverse(1, 0) + inverse(2, 0)) / w - 0.5) * aspect;
        y = (u * inverse(0, 1) + v * inverse(1, 1) + inverse(2, 1)) / w - 0.5;
        if (k != 0) redistort(x, y, k);
        if (!(std::abs(x) <= aspect / 2 && std::abs(y) <= 0.5)) return std::nullopt;
        return Point{x * kOutputLines, y * kOutputLines};
    }

    void redistort(double& x, double& y, double k) const {
        const double scale = tw::lens::redistortScale(k, std::hypot(x, y), radius);
        x *= scale, y *= scale;
    }
};

// One track's output position in two successive frames, present only when it landed inside the
// picture in both.
struct Link {
    std::int64_t id;
    Point previous, current;
};

// The rigid motion common to the links, by the solver's two-pass fit (without
// lens weights: points are already in the output).
void removeRigid(std::vector<Link>& links, std::vector<Point>& remaining) {
    // The first pass fits all links, the second only those near the first fit. The caller must
    // size remaining to match links, since it is written by index.
    std::vector<bool> inlier(links.size(), true);
    double angle = 0;
    Point shift{};
    std::vector<double> residual(links.size());
    for (int pass = 0; pass < 2; ++pass) {
        Point mp{}, mq{};
        double n = 0;
        for (std::size_t i = 0; i < links.size(); ++i)
            if (inlier[i]) mp[0] += links[i].previous[0], mp[1] += links[i].previous[1], mq[0] += links[i].current[0],
                    mq[1] += links[i].current[1], ++n;
        // If the second pass has too few inliers, the result of the first one stands.
        if (n < static_cast<double>(kMinimumLinks)) break;
        mp[0] /= n, mp[1] /= n, mq[0] /= n, mq[1] /= n;
        double cross = 0, dot = 0;
        for (std::size_t i = 0; i < links.size(); ++i) {
            if (!inlier[i]) continue;
            const double ax = links[i].previous[0] - mp[0], ay = links[i].previous[1] - mp[1];
            const double bx = links[i].current[0] - mq[0], by = links[i].current[1] - mq[1];
            cross += ax * by - ay * bx, dot += ax * bx + ay * by;
        }
        // The least-squares rotation about the two means. No scale is fitted, so a change of zoom
        // stays in the remainder.
        angle = std::atan2(cross, dot);
        const double c = std::cos(angle), s = std::sin(angle);
        shift = {mq[0] - (c * mp[0] - s * mp[1]), mq[1] - (s * mp[0] + c * mp[1])};
        for (std::size_t i = 0; i < links.size(); ++i) {
            const auto& p = links[i].previous;
            // Computed for outliers as well, so a track that moves on its own still gets its
            // sample.
            remaining[i] = {links[i].current[0] - (c * p[0] - s * p[1] + shift[0]),
                            links[i].current[1] - (s * p[0] + c * p[1] + shift[1])};
            residual[i] = std::sqrt(remaining[i][0] * remaining[i][0] + remaining[i][1] * remaining[i][1]);
        }
        if (pass == 0) {
            // The median is found in a copy because nth_element reorders, while residual must stay
            // in step with links.
            std::vector<double> sorted = residual;
            const auto mid = sorted.begin() + static_cast<std::ptrdiff_t>(sorted.size() / 2);
            std::nth_element(sorted.begin(), mid, sorted.end());
            // A median of 0.2 pixels gives a threshold of 0.65. The added 0.05 leaves some
            // tolerance when the median is zero.
            const double threshold = 3 * *mid + 0.05;
            for (std::size_t i = 0; i < links.size(); ++i) inlier[i] = residual[i] <= threshold;
        }
    }
}

// The shake a track keeps around its own running mean over 2H + 1 samples.
std::optional<double> shake(const std::vector<Point>& path, std::int64_t h) {
    const auto length = static_cast<std::int64_t>(path.size());
    // Leaves at least ten samples with a full window around them; with h = 4 a path needs 18
    // points.
    if (length < 2 * h + 10) return std::nullopt;
    double sum = 0;
    // Stops h samples short of either end, so the mean is never taken over a cut-off window and
    // length - 2h samples are summed.
    for (std::int64_t i = h; i <= length - h - 1; ++i) {
        Point mean{};
        for (std::int64_t j = i - h; j <= i + h; ++j)
            mean[0] += path[static_cast<std::size_t>(j)][0], mean[1] += path[static_cast<std::size_t>(j)][1];
        mean[0] /= static_cast<double>(2 * h + 1), mean[1] /= static_cast<double>(2 * h + 1);
        const auto& p = path[static_cast<std::size_t>(i)];
        sum += (p[0] - mean[0]) * (p[0] - mean[0]) + (p[1] - mean[1]) * (p[1] - mean[1]);
    }
    return std::sqrt(sum / static_cast<double>(length - 2 * h));
}

} // namespace

// Returns the median shake over all track pieces that are long enough; lower is calmer. Infinity
// means the plan could not be judged, so it loses to any finite cost.
double StabilizationMotionSolver::planCost(const StabilizationPlan& plan, std::span<const std::vector<Pair>> pairs,
                                           std::span<const std::vector<std::int64_t>> ids) const {
    constexpr double infinity = std::numeric_limits<double>::infinity();
    const auto& times = plan.times();
    const std::size_t samples = times.size();
    const std::size_t frames = std::min({samples, pairs.size(), ids.size(), plan.matrices().size()});
    if (frames < 3) return infinity;
    // About 0.133 seconds on each side of a sample: 301 samples over 10 seconds give 3.99, hence 4
    // and a window of nine. Slower sampling uses 3. The lower bound on the duration prevents
    // division by zero.
    std::int64_t h = roundedFrames(static_cast<double>(samples - 1) * 0.133 / std::max(times.back() - times.front(), 1e-6));
    if (h < 4) h = 3;

    const OutputMapper map{plan, size_, std::sqrt(1 + plan.aspect() * plan.aspect()) / 2};
    struct Track {
        std::size_t lastFrame = 0;
        std::vector<Point> path;
    };
    std::unordered_map<std::int64_t, Track> tracks;
    std::vector<double> contributions;
    // Scores a piece of track and empties its path, so the same id can start afresh. Pieces too
    // short for shake() add nothing.
    const auto finish = [&](Track& t) {
        if (const auto s = shake(t.path, h)) contributions.push_back(*s);
        t.path.clear();
    };
    std::unordered_map<std::int64_t, Point> previous;
    for (std::size_t f = 0; f < frames; ++f) {
        const Matrix3x3 inverse = plan.matrices()[f].inverse();
        std::unordered_map<std::int64_t, Point> current;
        // Stops at the shorter of the two lists. If an id occurs twice in a frame, emplace keeps
        // the first point.
        for (std::size_t i = 0; i < pairs[f].size() && i < ids[f].size(); ++i)
            if (const auto p = map(pairs[f][i][2], pairs[f][i][3], inverse)) current.emplace(ids[f][i], *p);
        if (f > 0) {
            std::vector<Link> links;
            for (const auto& [id, p] : current)
                if (const auto it = previous.find(id); it != previous.end()) links.push_back({id, it->second, p});
            if (links.size() >= kMinimumLinks) {
                std::vector<Point> remaining(links.size());
                removeRigid(links, remaining);
                for (std::size_t i = 0; i < links.size(); ++i) {
                    Track& t = tracks[links[i].id];
                    // A path must have no missing frames. A track last seen at frame 7 that
                    // returns at frame 9 is scored up to 7 and restarted.
                    if (!t.path.empty() && t.lastFrame + 1 != f) finish(t);
                    const Point last = t.path.empty() ? Point{} : t.path.back();
                    // Adds up the per-frame remainders, so the path is the track's drift relative
                    // to the common motion, starting from zero.
                    t.path.push_back({last[0] + remaining[i][0], last[1] + remaining[i][1]});
                    t.lastFrame = f;
                }
            }
        }
        // Replaced even when too few links were found, so the next frame is always compared with
        // its direct predecessor.
        previous = std::move(current);
    }
    // Tracks still open at the end have not been scored yet.
    for (auto& [id, t] : tracks) finish(t);
    if (contributions.empty()) return infinity;
    const auto mid = contributions.begin() + static_cast<std::ptrdiff_t>(contributions.size() / 2);
    std::nth_element(contributions.begin(), mid, contributions.end());
    return *mid;
}

} // namespace tw
