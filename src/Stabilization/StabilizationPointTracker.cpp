/*
 * Carries a set of image points from frame to frame and reports their positions, velocities and
 * scores. track() searches for the points of the previous pyramid in the new one, scores them,
 * removes the unmarked ones, adds corners when the set is thin, and then stores the new pyramid
 * for the next call. The points live in parallel arrays, so the steps that remove or add one must
 * treat each array alike. Only the searches run on the thread pool; the arrays are updated
 * afterwards on the calling thread.
 */
#include "Stabilization/StabilizationPointTracker.h"

#include "Platform/Image/ThreadPool.h"
#include "Stabilization/PyramidalLucasKanade.h"

#include <algorithm>
#include <cmath>

namespace tw {

namespace {

// Points handled by one pool task; each task has its own scratch buffer.
constexpr std::size_t kChunk = 128;
constexpr std::int64_t kWarmUpFrames = 6;
// After warm-up the corner detector tops the set up only every third frame.
constexpr std::int64_t kDetectEvery = 3;

// Compacts in place and keeps the order. The write position never passes the read position, so no
// unread value is lost; kept must be as long as values.
template <typename T>
void keepMarked(std::vector<T>& values, const std::vector<bool>& kept) {
    std::size_t out = 0;
    for (std::size_t i = 0; i < values.size(); ++i)
        if (kept[i]) values[out++] = values[i];
    values.resize(out);
}

} // namespace

// Divides by Z to return to pixels. For a pure translation Z is 1 and the result is simply (x +
// dx, y + dy).
std::array<float, 2> StabilizationPointTracker::Prior::apply(float x, float y) const {
    const auto& c = columns;
    const float X = c[0][0] * x + c[1][0] * y + c[2][0];
    const float Y = c[0][1] * x + c[1][1] * y + c[2][1];
    const float Z = c[0][2] * x + c[1][2] * y + c[2][2];
    return {X / Z, Y / Z};
}

StabilizationPointTracker::StabilizationPointTracker() : StabilizationPointTracker(Config{}) {}

StabilizationPointTracker::StabilizationPointTracker(Config config) : config_(config) {}

StabilizationPointTracker::Result StabilizationPointTracker::track(const MediaPixelBuffer& frame,
                                                                   const std::optional<Prior>& prior,
                                                                   std::optional<Pyramid> pyramid) {
    const std::int64_t entryIndex = frameIndex_;
    if (!pyramid) pyramid = Pyramid::make(frame);
    if (!pyramid) {
        // The failed frame still counts towards warm-up and the detection rhythm, but previous_
        // stays, so the next velocities span more than one frame.
        ++frameIndex_;
        return {{}, true};
    }
    if (previous_ && !xs_.empty()) {
        std::vector<bool> kept(xs_.size(), false);
        trackPoints(*pyramid, prior, kept);
        scoreAnchors(kept);
        compact(kept);
    }
    // Frames 0 to 5 all qualify, then 6, 9, 12 and so on. With the default target, corners are
    // added only below 2160 points.
    const bool detectionFrame = entryIndex < kWarmUpFrames || entryIndex % kDetectEvery == 0;
    if (static_cast<std::int64_t>(xs_.size()) < config_.target * 9 / 10 && detectionFrame)
        detectCorners(pyramid->level(1));
    // Moved only after detection, which still reads level 1 of this pyramid.
    previous_ = std::move(pyramid);
    Result result{scanPoints(), entryIndex < kWarmUpFrames};
    ++frameIndex_;
    return result;
}

void StabilizationPointTracker::trackPoints(const Pyramid& next, const std::optional<Prior>& prior,
                                            std::vector<bool>& kept) {
    const std::size_t n = xs_.size();
    const auto width = static_cast<float>(next.level(0).w), height = static_cast<float>(next.level(0).h);
    std::vector<Tracked> result(n);
    // Tasks write neighbouring entries at the same time. vector<bool> packs several into one byte,
    // which would be a data race, so char is used.
    std::vector<char> ok(n, 0);
    const Pyramid& before = *previous_;
    // Rounded up so the last, partly filled chunk is included: 2400 points make 19 chunks.
    const int chunks = static_cast<int>((n + kChunk - 1) / kChunk);
    ThreadPool::shared().run(chunks, 0, [&](int chunk) {
        PyramidalLucasKanade::Scratch scratch{};
        const std::size_t first = static_cast<std::size_t>(chunk) * kChunk, last = std::min(first + kChunk, n);
        for (std::size_t i = first; i < last; ++i) {
            const PyramidalLucasKanade::Point start{xs_[i], ys_[i]};
            PyramidalLucasKanade::Point guess = start;
            if (prior) {
                const auto g = prior->apply(start.x, start.y);
                guess = {g[0], g[1]};
            }
            const auto f = PyramidalLucasKanade::search(before, next, 1, start, guess, scratch);
            // Points close to the border are dropped; the negated test also rejects NaN.
            if (!f || !(f->x > 5 && f->x < width - 6 && f->y > 5 && f->y < height - 6)) continue;
            // Searches back from the found position; a point that does not return near its start
            // was matched wrongly or ambiguously.
            const auto b = PyramidalLucasKanade::search(next, before, 0, *f, start, scratch);
            if (!b) continue;
            if (!returnsWithin(b->x - start.x, b->y - start.y, config_.forwardBackward)) continue;
            result[i] = {f->x, f->y, b->x, b->y};
            ok[i] = 1;
        }
    });
    for (std::size_t i = 0; i < n; ++i) {
        if (!ok[i]) continue;
        const Tracked& t = result[i];
        // The error and velocity need the old position, so they are taken before xs_ and ys_ are
        // overwritten.
        trackErrors_[i] = std::hypot(t.bx - xs_[i], t.by - ys_[i]);
        vxs_[i] = t.fx - xs_[i];
        vys_[i] = t.fy - ys_[i];
        float speed = std::hypot(vxs_[i], vys_[i]);
        // A new point takes its first speed as it is; later ones are smoothed. An old speed of 2
        // and a measured 4 give 2.3.
        if (ages_[i] != 0) speed = 0.15f * speed + 0.85f * speeds_[i];
        speeds_[i] = speed;
        xs_[i] = t.fx;
        ys_[i] = t.fy;
        ages_[i] += 1;
        kept[i] = true;
    }
}

// Every per-point array must be listed here and in appendCorner; one left out would pair values
// with the wrong point.
void StabilizationPointTracker::compact(const std::vector<bool>& kept) {
    keepMarked(xs_, kept);
    keepMarked(ys_, kept);
    keepMarked(vxs_, kept);
    keepMarked(vys_, kept);
    keepMarked(speeds_, kept);
    keepMarked(ages_, kept);
    keepMarked(ids_, kept);
    keepMarked(strengths_, kept);
    keepMarked(anchorScores_, kept);
    keepMarked(trackErrors_, kept);
    keepMarked(strikes_, kept);
}

// A new corner starts with age and speed zero and an id that this tracker has not given out
// before.
void StabilizationPointTracker::appendCorner(float x, float y, float strength) {
    xs_.push_back(x);
    ys_.push_back(y);
    vxs_.push_back(0);
    vys_.push_back(0);
    speeds_.push_back(0);
    ages_.push_back(0);
    ids_.push_back(nextID_++);
    strengths_.push_back(strength);
    anchorScores_.push_back(0);
    trackErrors_.push_back(0);
    strikes_.push_back(0);
}

std::vector<StabilizationScanPoint> StabilizationPointTracker::scanPoints() const {
    float median = 1;
    if (!speeds_.empty()) {
        std::vector<float> sorted = speeds_;
        std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(sorted.size() / 2), sorted.end());
        // The lower bound keeps the division below finite and stops tiny jitter in a still scene
        // from looking like strong parallax.
        median = std::max(sorted[sorted.size() / 2], 0.05f);
    }
    std::vector<StabilizationScanPoint> points(xs_.size());
    // Each doubling of speed adds 0.7 before clamping: 1.41 times the median gives about 0.85,
    // twice the median gives 1, and half of it gives 0.
    for (std::size_t i = 0; i < points.size(); ++i) {
        // Relative parallax: 0.5 moves like the median, faster points towards 1.
        const float depth = std::log2(std::max(speeds_[i], 0.01f) / median) * 0.7f + 0.5f;
        points[i] = {ids_[i],       xs_[i],       ys_[i],           vxs_[i],         vys_[i],
                     std::clamp(depth, 0.0f, 1.0f), ages_[i], strengths_[i], anchorScores_[i], trackErrors_[i]};
    }
    return points;
}

} // namespace tw
