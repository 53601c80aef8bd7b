/*
 * Collects filtered point pairs per frame, settles the lens coefficient, then turns pairs into
 * motions. While `k1_` is empty, `addFrame` only buffers; `calibrate` picks a coefficient, solves
 * the whole buffer with it and empties it, and later frames are solved as they arrive. `motions_`
 * thus holds one entry per frame in the order added, but stays empty until calibration has run.
 * The coarse search compares fit residuals, while the refinement scores plans obtained through
 * `planCandidate`, so that callback has to be set before calibration to have any effect.
 */
#include "Stabilization/StabilizationMotionSolver.h"

#include "Platform/Image/ThreadPool.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

namespace tw {

// Steps of calibration done so far, reported to the receiver as a fraction.
struct StabilizationMotionSolver::Progress {
    const std::function<void(double)>& report;
    double total = 1;
    double counter = 0;
    void step(double count = 1) {
        counter += count;
        if (report) report(counter / total);
    }
};

namespace {

constexpr double kCoarseGain = 0.97;  // the coarse winner must beat no lens by 3 %
constexpr double kRefineGain = 0.88;  // a refined coefficient must beat the coarse one by 12 %
constexpr std::int64_t kRefinementIDs = 600;
// Progress units for the refinement: the coarse coefficient plus the eleven fixed candidates.
constexpr std::size_t kRefinementSteps = 12;

// Thins evenly by a whole stride, so the target is approximate: 900 pairs at target 300 give
// stride 3 and 300 kept, but 599 give stride 1 and all 599 stay.
std::vector<StabilizationMotionSolver::Pair> everyNth(std::span<const StabilizationMotionSolver::Pair> pairs,
                                                      std::int64_t target) {
    const auto stride = static_cast<std::size_t>(std::max<std::int64_t>(1, static_cast<std::int64_t>(pairs.size()) / target));
    std::vector<StabilizationMotionSolver::Pair> kept;
    kept.reserve(pairs.size() / stride + 1);
    for (std::size_t i = 0; i < pairs.size(); i += stride) kept.push_back(pairs[i]);
    return kept;
}

// Runs `body(i)` for i in [0, count) on the shared pool.
template <class Body>
void concurrently(std::size_t count, Body&& body) {
    if (count == 0) return;
    ThreadPool::shared().run(static_cast<int>(count), 0, [&](int i) { body(static_cast<std::size_t>(i)); });
}

} // namespace

// `norm_` is half the diagonal, the unit of the lens model's radius: for 1920 × 1080 the centre is
// (960, 540) and `norm_` about 1101.5.
StabilizationMotionSolver::StabilizationMotionSolver(std::array<double, 2> size, std::optional<double> lensHint,
                                                     Filter filter)
    : filter_(filter), size_(size), centre_{size[0] / 2, size[1] / 2},
      norm_(std::sqrt(size[0] * size[0] + size[1] * size[1]) / 2), lensHint_(lensHint) {}

const std::vector<double>& StabilizationMotionSolver::lensGrid() {
    static const std::vector<double> grid = [] {
        std::vector<double> values;
        for (int i = 0;; ++i) {
            // Computing each value from its index keeps rounding errors from adding up along the
            // grid.
            const double v = std::fma(static_cast<double>(i), 0.05, -0.35);
            if (!(v < 0.15 || v == 0.15)) break;
            values.push_back(v);
        }
        return values;
    }();
    return grid;
}

void StabilizationMotionSolver::addFrame(std::span<const StabilizationScanPoint> points,
                                         const std::optional<FrameMotion>& vision, bool skip) {
    Buffered frame;
    frame.vision = vision;
    if (!skip) {
        frame.pairs.reserve(points.size());
        for (const StabilizationScanPoint& p : points) {
            // The two upper limits are strict, so even with the infinite defaults an infinite or
            // NaN score drops the point.
            if (!(p.age > 0 && p.strength >= filter_.minimumStrength && p.trackError < filter_.maximumTrackError &&
                  p.anchorScore < filter_.maximumAnchorScore))
                continue;
            // The previous position is the current one minus the point's displacement: x = 100
            // with vx = 3 gives 97.
            frame.pairs.push_back({static_cast<double>(p.x) - p.vx, static_cast<double>(p.y) - p.vy, p.x, p.y});
            // Ids matter only to the refinement, which follows tracks across frames, so they
            // aren't kept once the coefficient is known.
            if (!k1_) frame.ids.push_back(p.id);
        }
    }
    if (!k1_) {
        buffered_.push_back(std::move(frame));
        // `calibrate` also solves the frame just buffered, so returning afterwards doesn't lose
        // its motion.
        if (buffered_.size() == calibrationFrames) calibrate();
        return;
    }
    if (skip) {
        motions_.push_back(FrameMotion{});
        return;
    }
    const auto solved = solveFrame(frame.pairs, *k1_);
    motions_.push_back(solved ? solved->motion : vision.value_or(FrameMotion{}));
}

// `pairs[i]` must belong to `buffered_[i]`, whose vision motion stands in when the fit fails; the
// buffer therefore has to outlive this call.
std::vector<FrameMotion> StabilizationMotionSolver::solveAll(std::span<const std::vector<Pair>> pairs, double k1) const {
    std::vector<FrameMotion> out(pairs.size());
    concurrently(pairs.size(), [&](std::size_t i) {
        const auto solved = solveFrame(pairs[i], k1);
        out[i] = solved ? solved->motion : buffered_[i].vision.value_or(FrameMotion{});
    });
    return out;
}

void StabilizationMotionSolver::calibrate() {
    // The six extra steps are the no-lens baseline and up to five fine values around the best grid
    // value. The 3 added to the total leave room for the final solve.
    const double steps = static_cast<double>((lensHint_ ? 0 : lensGrid().size() + 6) + kRefinementSteps);
    Progress progress{calibrationProgress, steps + 3};
    const double coarse = lensHint_ ? *lensHint_ : coarseSearch(progress);
    k1_ = refine(coarse, progress);
    // The refinement can return early or score one candidate fewer, so the count is brought up to
    // where the final solve begins.
    if (steps > progress.counter) {
        progress.counter = steps;
        progress.step(0);
    }
    std::vector<std::vector<Pair>> all(buffered_.size());
    // Moving the pairs out leaves each frame's vision motion in place, which `solveAll` still
    // reads.
    for (std::size_t i = 0; i < buffered_.size(); ++i) all[i] = std::move(buffered_[i].pairs);
    const auto solved = solveAll(all, *k1_);
    motions_.insert(motions_.end(), solved.begin(), solved.end());
    buffered_.clear();
    progress.counter = progress.total;
    progress.step(0);
}

double StabilizationMotionSolver::coarseSearch(Progress& progress) const {
    std::vector<std::vector<Pair>> sampled(buffered_.size());
    for (std::size_t i = 0; i < buffered_.size(); ++i) sampled[i] = everyNth(buffered_[i].pairs, calibrationPoints);
    // The mean covers only frames that could be solved; if none could, the cost is infinite and
    // the coefficient can't win.
    const auto cost = [&](double k) {
        std::vector<std::optional<double>> residuals(sampled.size());
        concurrently(sampled.size(), [&](std::size_t i) {
            if (const auto s = solveFrame(sampled[i], k)) residuals[i] = s->residual;
        });
        double sum = 0, count = 0;
        for (const auto& r : residuals)
            if (r) sum += *r, ++count;
        progress.step();
        return count > 0 ? sum / count : std::numeric_limits<double>::infinity();
    };
    const double baseline = cost(0);
    double best = 0, bestCost = baseline;
    const auto consider = [&](double k) {
        const double c = cost(k);
        if (c < bestCost) best = k, bestCost = c;
    };
    for (double k : lensGrid()) consider(k);
    // The centre is fixed before the loop because `consider` may change `best`. Around −0.15 the
    // fine values run from −0.175 to −0.125 in steps of 0.0125.
    const double centre = best, upper = centre + 0.025;
    for (int i = 0;; ++i) {
        const double k = std::fma(static_cast<double>(i), 0.0125, centre - 0.025);
        if (!(k < upper || k == upper)) break;
        consider(k);
    }
    // With a baseline of 1.00 pixel the winner must stay below 0.97, otherwise no lens is assumed.
    // If every cost is infinite the comparison fails too and gives 0.
    return bestCost < kCoarseGain * baseline ? best : 0.0;
}

double StabilizationMotionSolver::refine(double coarse, Progress& progress) {
    if (!planCandidate || buffered_.size() <= 2) return coarse;
    lastRefinement_.clear();
    std::vector<std::size_t> counts;
    for (const Buffered& b : buffered_)
        if (!b.pairs.empty()) counts.push_back(b.pairs.size());
    std::sort(counts.begin(), counts.end());
    const std::int64_t median = counts.empty() ? 0 : static_cast<std::int64_t>(counts[counts.size() / 2]);
    // Tracks are thinned by id: a median of 1800 points gives stride 3, keeping ids divisible by
    // 3. Empty frames don't count towards the median.
    const std::int64_t stride = std::max<std::int64_t>(1, median / kRefinementIDs);
    // The same tracks survive in every frame, so paths stay whole.
    std::vector<std::vector<Pair>> pairs(buffered_.size());
    std::vector<std::vector<std::int64_t>> ids(buffered_.size());
    for (std::size_t f = 0; f < buffered_.size(); ++f)
        for (std::size_t i = 0; i < buffered_[f].pairs.size() && i < buffered_[f].ids.size(); ++i)
            if (buffered_[f].ids[i] % stride == 0) {
                pairs[f].push_back(buffered_[f].pairs[i]);
                ids[f].push_back(buffered_[f].ids[i]);
            }

    // The coarse coefficient goes first because `costs[0]` is the reference the others must beat;
    // skipping its duplicate avoids scoring it twice.
    std::vector<double> candidates{coarse};
    for (double k : refinementCandidates)
        if (k != coarse) candidates.push_back(k);
    std::vector<double> costs(candidates.size(), std::numeric_limits<double>::infinity());
    // `hardware_concurrency` may return 0; the minimum of 4 keeps the loop advancing.
    const std::size_t batch = std::max<std::size_t>(4, std::thread::hardware_concurrency());
    for (std::size_t start = 0; start < candidates.size(); start += batch) {
        const std::size_t end = std::min(candidates.size(), start + batch);
        // The candidates of a batch run side by side; each one's frames inline.
        concurrently(end - start, [&](std::size_t j) {
            const double k = candidates[start + j];
            // `planCandidate` is called from several iterations at once, so it must tolerate
            // concurrent calls. A null plan leaves the cost infinite.
            const auto plan = planCandidate(solveAll(pairs, k), k);
            if (plan) costs[start + j] = planCost(*plan, pairs, ids);
        });
        progress.step(static_cast<double>(end - start));
    }
    std::size_t best = 0;
    for (std::size_t j = 0; j < candidates.size(); ++j) {
        lastRefinement_.emplace_back(candidates[j], costs[j]);
        if (costs[j] < costs[best]) best = j;
    }
    // At a coarse cost of 1.00, a candidate at 0.87 is taken and one at 0.90 is not.
    return costs[best] < kRefineGain * costs[0] ? candidates[best] : coarse;
}

std::optional<double> StabilizationMotionSolver::estimateCalibrationSeconds(double frames, double workers) const {
    if (k1_ || buffered_.empty() || buffered_.back().pairs.size() < static_cast<std::size_t>(minimumPoints))
        return std::nullopt;
    const auto& pairs = buffered_.back().pairs;
    const auto time = [&](const std::vector<Pair>& subset) {
        const auto start = std::chrono::steady_clock::now();
        (void)solveFrame(subset, -0.1);
        return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    };
    const double t300 = time(everyNth(pairs, 300));
    const double tAll = time(pairs);
    const double t600 = time(everyNth(pairs, 600));
    if (t300 < 0 || tAll < 0 || t600 < 0) return std::nullopt;
    const double k = lensHint_ ? 0.0 : static_cast<double>(lensGrid().size() + 6);
    // Times are nanoseconds per frame. With a lens hint, t600 = 100,000 and tAll = 300,000 make
    // 1.5 ms; 240 frames on 4 workers come to 0.09 s. Building and scoring plans isn't included.
    return (12 * t600 + k * t300 + tAll) * frames / 1e9 / std::max(workers, 1.0);
}

} // namespace tw
