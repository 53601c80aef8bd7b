/*
 * Tests the point tracker on a synthetic texture that can be drawn at any sub-pixel offset, so the
 * true motion of each point is known. trackShift feeds two frames to a fresh tracker, matches
 * their points by id and sums up how many were carried over and how precisely. Other tests look at
 * a first frame, at the border, and at what survives a frame that cannot be read. The last one
 * checks that image pyramids built on recycled planes equal new ones.
 */
#include "MovingTexture.h"

#include "Stabilization/PlanePool.h"
#include "Stabilization/StabilizationPointTracker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

namespace tw {
namespace {

// Small frames keep the tests quick. The grid test uses a larger size of its own.
constexpr int kWidth = 320, kHeight = 180;

// How far the second frame's texture lies from the first one's, in pixels.
struct Shift {
    double dx, dy;
};

struct Outcome {
    std::size_t detected = 0;
    std::size_t tracked = 0;  // points carried into the second frame
    std::size_t correct = 0;  // of those, within 0.5 px of the true shift
    double medianError = 0;   // over the tracked points
    std::vector<StabilizationScanPoint> points;
};

// Positions in the second frame minus those in the first give the measured shift, which is then
// compared with the true one. The prior goes to the second frame only, as the first has nothing to
// be matched against.
Outcome trackShift(const test::MovingTexture& texture, Shift shift,
                   std::optional<StabilizationPointTracker::Prior> prior = std::nullopt) {
    StabilizationPointTracker tracker;
    const auto first = tracker.track(texture.frame(0, 0), std::nullopt);
    // Keyed by id, because the second frame can lose points and gain new ones, so positions in the
    // two lists do not correspond.
    std::map<std::int64_t, StabilizationScanPoint> before;
    for (const auto& p : first.points) before[p.id] = p;
    const auto second = tracker.track(texture.frame(shift.dx, shift.dy), prior);
    Outcome outcome{first.points.size(), 0, 0, 0, second.points};
    std::vector<double> errors;
    for (const auto& p : second.points) {
        // Age 0 marks a point found in this very frame. It has no earlier position, and the lookup
        // below would throw for it.
        if (p.age == 0) continue;
        const auto& b = before.at(p.id);
        errors.push_back(std::hypot(p.x - b.x - shift.dx, p.y - b.y - shift.dy));
        if (errors.back() < 0.5) ++outcome.correct;
    }
    outcome.tracked = errors.size();
    if (!errors.empty()) {
        // Places just the middle element, which is cheaper than a full sort. With an even count
        // this is the upper of the two middle values. An empty list is left out because it has no
        // element to read.
        std::nth_element(errors.begin(), errors.begin() + static_cast<std::ptrdiff_t>(errors.size() / 2), errors.end());
        outcome.medianError = errors[errors.size() / 2];
    }
    return outcome;
}

TEST(StabilizationPointTracker, FollowsSubPixelShiftsWithoutAPrior) {
    const test::MovingTexture texture(kWidth, kHeight);
    for (Shift s : {Shift{0.25, -0.4}, Shift{1.5, 0.75}, Shift{-2.1, 2.1}, Shift{3, 0}, Shift{0, -3}}) {
        const Outcome o = trackShift(texture, s);
        // Integer arithmetic: of 155 detected points, more than 124 have to be carried over.
        EXPECT_GT(o.tracked, o.detected * 8 / 10) << s.dx << ", " << s.dy;
        EXPECT_LT(o.medianError, 0.05) << s.dx << ", " << s.dy;
    }
}

TEST(StabilizationPointTracker, FindsALargeShiftOnlyWithThePrior) {
    const test::MovingTexture texture(kWidth, kHeight);
    const Outcome blind = trackShift(texture, {20, 0});
    // Counts correct points rather than tracked ones, since a point may be carried over and still
    // end up in the wrong place.
    EXPECT_LT(blind.correct, blind.detected / 10);
    // The prior has the same sign and unit as the shift: where the content moved, in pixels.
    const Outcome guided = trackShift(texture, {20, 0}, StabilizationPointTracker::Prior::translation(20, 0));
    EXPECT_GT(guided.tracked, guided.detected * 7 / 10); // the rest left the frame
    EXPECT_LT(guided.medianError, 0.05);
}

TEST(StabilizationPointTracker, DropsPointsThatReachTheBorderBand) {
    const test::MovingTexture texture(kWidth, kHeight);
    for (Shift s : {Shift{-12, 0}, Shift{12, 0}, Shift{0, -12}, Shift{0, 12}}) {
        // The prior equals the true shift, so points are lost to the border and not to a failed
        // search. The four directions test each side once.
        const Outcome o = trackShift(texture, s, StabilizationPointTracker::Prior::translation(
                                                     static_cast<float>(s.dx), static_cast<float>(s.dy)));
        ASSERT_GT(o.tracked, 0u);
        for (const auto& p : o.points) {
            if (p.age == 0) continue;
            // At a width of 320, x must lie strictly between 5 and 314. New points are skipped
            // above, because this rule is about points that were carried over.
            EXPECT_TRUE(p.x > 5 && p.x < kWidth - 6 && p.y > 5 && p.y < kHeight - 6) << p.x << ", " << p.y;
        }
    }
}

TEST(StabilizationPointTracker, ForwardBackwardTestIsStrict) {
    // An error equal to the limit already fails, in either axis and with either sign. NaN fails
    // too, which matters because a test written as "greater than the limit" would let it through.
    EXPECT_FALSE(StabilizationPointTracker::returnsWithin(0.8f, 0, 0.8f));
    EXPECT_FALSE(StabilizationPointTracker::returnsWithin(0, -0.8f, 0.8f));
    EXPECT_TRUE(StabilizationPointTracker::returnsWithin(0.79f, 0, 0.8f));
    EXPECT_FALSE(StabilizationPointTracker::returnsWithin(NAN, 0, 0.8f));
}

TEST(StabilizationPointTracker, FirstFrameFillsEachGridCellUpToItsShare) {
    const int width = 640, height = 360; // cells large enough to hold more corners than their share
    const test::MovingTexture texture(width, height);
    StabilizationPointTracker tracker;
    const auto result = tracker.track(texture.frame(0, 0), std::nullopt);
    EXPECT_TRUE(result.warmingUp);
    std::map<std::int64_t, int> perCell;
    std::set<std::int64_t> ids;
    for (const auto& p : result.points) {
        EXPECT_EQ(p.age, 0);
        EXPECT_EQ(p.trackError, 0);
        EXPECT_TRUE(p.strength > 0 && p.strength <= 1);
        ids.insert(p.id);
        // Cells are worked out at half resolution, where the 16 by 9 grid has 20 px cells. A point
        // at x = 100 gives 50 * 16 / 320, which is column 2. The upper bound keeps a point on the
        // far edge inside the last cell.
        const auto column = std::min<std::int64_t>(15, static_cast<std::int64_t>(p.x / 2) * 16 / (width / 2));
        const auto row = std::min<std::int64_t>(8, static_cast<std::int64_t>(p.y / 2) * 9 / (height / 2));
        ++perCell[row * 16 + column];
    }
    // A set drops duplicates, so equal sizes mean that no id was given out twice.
    EXPECT_EQ(ids.size(), result.points.size());
    int fullest = 0;
    for (const auto& [cell, count] : perCell) fullest = std::max(fullest, count);
    // Exactly 18 shows both that the share is enforced and that at least one cell had enough
    // corners to reach it.
    EXPECT_EQ(fullest, 18); // 2400 / 144 + 2
    EXPECT_GT(result.points.size(), 144u * 10);
}

TEST(StabilizationPointTracker, AnUnreadableFrameKeepsThePointsForTheNext) {
    const test::MovingTexture texture(kWidth, kHeight);
    StabilizationPointTracker tracker;
    const auto first = tracker.track(texture.frame(0, 0), std::nullopt);
    // An empty buffer yields no pyramid, so there is nothing to track in.
    const auto skipped = tracker.track(MediaPixelBuffer{}, std::nullopt);
    EXPECT_TRUE(skipped.points.empty());
    EXPECT_TRUE(skipped.warmingUp);
    // The frame is counted even though it gave no points, which keeps the index in step with the
    // frames fed in. The points themselves stay in the tracker.
    EXPECT_EQ(tracker.frameIndex(), 2);
    EXPECT_EQ(tracker.pointCount(), first.points.size());
    const auto next = tracker.track(texture.frame(1, 0), std::nullopt);
    // The age is 1 and not 2: the unreadable frame does not age a point, and tracking resumes from
    // the last frame that could be read.
    EXPECT_GT(std::count_if(next.points.begin(), next.points.end(), [](const auto& p) { return p.age == 1; }),
              static_cast<std::ptrdiff_t>(first.points.size() * 8 / 10));
}

// A pyramid built on planes another frame left behind is the pyramid built
// afresh: every value is rewritten, and the gradients' untouched edges are
// still the zeros they started as.
TEST(Pyramid, PooledPlanesGiveTheSameLevelsAsFreshOnes) {
    const test::MovingTexture texture(kWidth, kHeight);
    PlanePool pool;
    { const auto earlier = Pyramid::make(texture.frame(0, 0), &pool); }
    EXPECT_EQ(pool.spareCount(), Pyramid::kLevels);
    // A different offset from the first frame, so any value left over from it would show up in the
    // comparison.
    const auto frame = texture.frame(2.5, -1.25);
    const auto pooled = Pyramid::make(frame, &pool);
    const auto fresh = Pyramid::make(frame);
    ASSERT_TRUE(pooled && fresh);
    // The pooled pyramid took every spare plane. The fresh one was made without the pool and
    // leaves the count alone.
    EXPECT_EQ(pool.spareCount(), 0u);
    for (std::size_t j = 0; j < Pyramid::kLevels; ++j) {
        const Plane &a = pooled->level(j), &b = fresh->level(j);
        ASSERT_EQ(a.w, b.w);
        ASSERT_EQ(a.h, b.h);
        EXPECT_EQ(a.pixels, b.pixels) << j;
        EXPECT_EQ(a.gx, b.gx) << j;
        EXPECT_EQ(a.gy, b.gy) << j;
    }
}

} // namespace
} // namespace tw
