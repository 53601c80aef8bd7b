/*
 * Tests the plan that turns an analysed camera path into one sampling matrix per frame. The first
 * tests cover lookup by time, the warp made from a matrix, the cache and the layout of a frame
 * matrix. The later ones work end to end: analysisOfPath makes a synthetic path, stabilise
 * computes a plan and adds its shift at the frame centre back to the path, and wobble and slope
 * measure the shake and the travel that remain. Lengths are in frame heights and the paths run at
 * 30 fps.
 */
#include "StabilizationFixtures.h"

#include "Stabilization/StabilizationPlan.h"
#include "Stabilization/StabilizationStrengthLimits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace tw {
namespace {

using test::analysisOfPath;
using test::centreShift;
using test::jitter;

// Puts the value into the top left entry, so a test can read from a returned matrix which frame it
// belongs to.
Matrix3x3 marker(double value) { return Matrix3x3::fromRows({value, 0, 0}, {0, 1, 0}, {0, 0, 1}); }

TEST(StabilizationPlan, MatrixAtPicksTheNearestFrameWithinOneInterval) {
    // Frames lie 0.0333 s apart, and that interval is also how far outside the range a time may
    // fall.
    const StabilizationPlan plan({0, 1.0 / 30, 2.0 / 30}, {marker(0), marker(1), marker(2)}, 1, 0, 1);
    struct Case {
        double t;
        std::optional<double> index;
    };
    // For example, 0.045 is 0.0117 after frame 1 and 0.0217 before frame 2, so frame 1 wins. A
    // time of -0.03 is still within one interval of frame 0, while -0.04 is not. NaN and infinity
    // must give no matrix instead of some arbitrary index.
    const std::vector<Case> cases{
        {0.045, 1}, {0.06, 2}, {-0.03, 0}, {-0.04, std::nullopt}, {0.14, std::nullopt},
        {0.5 / 30, 0}, // a tie goes to the earlier frame
        {NAN, std::nullopt}, {INFINITY, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto m = plan.matrix(c.t);
        ASSERT_EQ(m.has_value(), c.index.has_value()) << c.t;
        if (m) {
            EXPECT_EQ((*m)(0, 0), *c.index) << c.t;
        }
    }
    // A single frame has no neighbour to measure an interval from. A distance of 1/31 s is
    // accepted and 1/29 s refused, so the reach lies between them.
    const StabilizationPlan single({2.0}, {marker(7)}, 1, 0, 1);
    EXPECT_TRUE(single.matrix(2.0 + 1.0 / 31));
    EXPECT_FALSE(single.matrix(2.0 - 1.0 / 29));
    EXPECT_FALSE(StabilizationPlan({}, {}, 1, 0, 1).matrix(0));
}

TEST(StabilizationPlan, WarpCarriesTheLensAndAspectAndConvertsTheMatrixOnce) {
    // Matrices act on row vectors, so the shift sits in the last row. Comparing with
    // fromRowVectorMatrix catches a matrix that is converted twice or not at all.
    const Matrix3x3 rows = Matrix3x3::fromRows({1, 0, 0}, {0, 1, 0}, {0.1, -0.2, 1});
    const StabilizationPlan plan({0}, {rows}, 1.1, -0.2, 1.5);
    EXPECT_EQ(plan.warp(0), StabilizationWarp::fromRowVectorMatrix(rows, -0.2, 1.5));
    EXPECT_FALSE(plan.warp(1));
}

TEST(StabilizationPlan, CacheReturnsTheSameInstanceAndEvictsTheOldestOfFive) {
    const auto still = [](std::size_t) { return 0.0; };
    std::vector<SharedStabilizationAnalysis> analyses;
    // Five separate analyses with the same motion, so a cache hit has to come from the analysis
    // itself and not from equal content.
    for (int i = 0; i < 5; ++i) analyses.push_back(analysisOfPath(20, still, still));
    const auto first = StabilizationPlan::buildWarps(StabilizationStrength::recommended, analyses[0], false);
    ASSERT_TRUE(first);
    // Compares the returned handles, not the matrices: a second build has to hand back the stored
    // plan.
    EXPECT_EQ(StabilizationPlan::buildWarps(StabilizationStrength::recommended, analyses[0], false), first);
    EXPECT_EQ(StabilizationPlan::cachedPlan(StabilizationStrength::recommended, analyses[0], false), first);
    // Strength and lock are part of the key.
    EXPECT_FALSE(StabilizationPlan::cachedPlan(StabilizationStrength::maximum, analyses[0], false));
    EXPECT_FALSE(StabilizationPlan::cachedPlan(StabilizationStrength::recommended, analyses[0], true));

    // Four more builds make five in total, and the fifth pushes out the plan of analysis 0. The
    // other four must all still be there.
    for (int i = 1; i < 5; ++i) StabilizationPlan::buildWarps(StabilizationStrength::recommended, analyses[i], false);
    EXPECT_FALSE(StabilizationPlan::cachedPlan(StabilizationStrength::recommended, analyses[0], false));
    for (int i = 1; i < 5; ++i)
        EXPECT_TRUE(StabilizationPlan::cachedPlan(StabilizationStrength::recommended, analyses[i], false)) << i;

    // Switching stabilisation off, or having no analysis, gives no plan here. compute differs:
    // stabilise calls it with off and uses the result as the unstabilised baseline.
    EXPECT_FALSE(StabilizationPlan::buildWarps(StabilizationStrength::off, analyses[1], false));
    EXPECT_FALSE(StabilizationPlan::buildWarps(StabilizationStrength::maximum, nullptr, false));
}

TEST(StabilizationPlan, StillOrSingleFramesGiveIdentityAtEveryStrength) {
    const auto still = [](std::size_t) { return 0.0; };
    for (const auto& analysis : {analysisOfPath(90, still, still), analysisOfPath(1, still, still)})
        for (StabilizationStrength s : allStabilizationStrengths())
            for (bool lock : {false, true}) {
                const auto plan = StabilizationPlan::compute(*analysis, s, lock);
                EXPECT_EQ(plan->cropScale(), 1);
                ASSERT_EQ(plan->matrices().size(), analysis->times().size());
                // The comparison is exact. A path without motion must not pick up rounding errors
                // from smoothing or cropping, since those would resample each frame for nothing.
                for (const auto& m : plan->matrices()) EXPECT_EQ(m, Matrix3x3::identity());
            }
}

TEST(StabilizationPlan, FrameMatrixSamplesThroughTheCorrection) {
    const double aspect = 1.5, s = 1.2;
    // Shift x and y come first, then the angle and the zoom.
    const StabilizationTrajectory::Correction c{0.03, -0.02, 0.1, 0.04, 0, 0};
    const Matrix3x3 m = StabilizationPlan::frameMatrix(c, s, aspect);
    const double u = 0.8, v = 0.3;
    // Repeats the mapping by hand: centre the point, scale x by the aspect to get frame heights,
    // divide by the crop scale and take off the shift. For u = 0.8 that is 0.45 / 1.2 - 0.03 =
    // 0.345. The inverse linear part is applied next, and the checks below convert back to 0 ...
    // 1.
    const std::array<double, 2> centred{(aspect * u - aspect / 2) / s - c.x, (v - 0.5) / s - c.y};
    const auto q = c.inverseLinear() * centred;
    EXPECT_NEAR(u * m(0, 0) + v * m(1, 0) + m(2, 0), q[0] / aspect + 0.5, 1e-12);
    EXPECT_NEAR(u * m(0, 1) + v * m(1, 1) + m(2, 1), q[1] + 0.5, 1e-12);
    // The third coordinate stays 1, so no perspective division is needed for this mapping.
    EXPECT_NEAR(u * m(0, 2) + v * m(1, 2) + m(2, 2), 1, 1e-12);
}

// The camera as the plan leaves it: the measured path plus the plan's
// correction, frame by frame, over the frames clear of both ends.
struct Stabilised {
    // Samples from the kept frames, in frame heights. A 150 frame path leaves 110 in each.
    std::vector<double> x, y;
    double cropScale = 1;
};

Stabilised stabilise(const StabilizationAnalysis& analysis, StabilizationStrength strength, bool lock) {
    const auto plan = StabilizationPlan::compute(analysis, strength, lock);
    // Uses the path summed from the stored float deltas, because that is what the plan was
    // computed from. The original functions would differ by rounding, which matters to the 1e-6
    // limit of the lock test.
    const auto px = test::storedPath(analysis.fields().dx), py = test::storedPath(analysis.fields().dy);
    const std::size_t margin = 20; // the base radius at 30 fps
    Stabilised result{{}, {}, plan->cropScale()};
    // Smoothing near an end sees frames on one side only, so 20 frames are left out at both ends.
    // Adding the margin on the left avoids subtracting from an unsigned size, which would wrap for
    // a short path.
    for (std::size_t j = margin; j + margin < px.size(); ++j) {
        const auto shift = centreShift(plan->matrices()[j], analysis.aspect());
        result.x.push_back(px[j] + shift[0]);
        result.y.push_back(py[j] + shift[1]);
    }
    return result;
}

// The shake the viewer still sees: the frame-to-frame change of the camera's
// velocity (a pan, and any slow drift, has next to none).
double wobble(const std::vector<double>& v) {
    // Root mean square of the second differences. The values 0, 1, 0 give one difference of -2 and
    // a result of 2, while 0, 1, 2 give 0. It needs at least three samples, as the divisor is the
    // number of differences.
    double sum = 0;
    for (std::size_t i = 1; i + 1 < v.size(); ++i) sum += std::pow(v[i + 1] - 2 * v[i] + v[i - 1], 2);
    return std::sqrt(sum / static_cast<double>(v.size() - 2));
}

double slope(const std::vector<double>& v) {
    // The slope of a least squares line over all samples, in frame heights per frame. It measures
    // travel and is barely moved by fast shake.
    return StabilizationTrajectory::lineFit(v, 0, static_cast<std::int64_t>(v.size())).second;
}

TEST(StabilizationPlan, KeepsAPanAndRemovesItsShakeAtEveryStrength) {
    // 0.15 frame heights a second, y shake within minimal's crop.
    const auto analysis = analysisOfPath(150, [](std::size_t j) { return 0.005 * static_cast<double>(j); },
                                         [](std::size_t j) { return jitter(j, 0.02); });
    // The assertion that follows makes sure there is real shake to remove; otherwise the ten
    // percent limit below would say little.
    const double shake = wobble(stabilise(*analysis, StabilizationStrength::off, false).y);
    ASSERT_GT(shake, 0.008);
    // Infinity lets the first strength pass. The order of the list matters, because each strength
    // is compared with the weaker one before it.
    double previous = INFINITY;
    for (StabilizationStrength s : {StabilizationStrength::minimal, StabilizationStrength::recommended,
                                    StabilizationStrength::maximum}) {
        const Stabilised result = stabilise(*analysis, s, false);
        EXPECT_LE(result.cropScale, cropCap(s) + 1e-12);
        EXPECT_NEAR(slope(result.x), 0.005, 0.0001) << rawValue(s);
        EXPECT_LT(wobble(result.y), shake * 0.1) << rawValue(s);
        EXPECT_LE(wobble(result.y), previous + 1e-9) << rawValue(s);
        previous = wobble(result.y);
    }
}

TEST(StabilizationPlan, StrongerStrengthsRemoveShakeWhereAWeakerCapBinds) {
    // 0.04 frame heights of shake needs a zoom of about 1.09: more than minimal allows.
    const auto analysis = analysisOfPath(150, [](std::size_t) { return 0.0; },
                                         [](std::size_t j) { return jitter(j, 0.04); });
    const Stabilised minimal = stabilise(*analysis, StabilizationStrength::minimal, false);
    const Stabilised recommended = stabilise(*analysis, StabilizationStrength::recommended, false);
    const Stabilised maximum = stabilise(*analysis, StabilizationStrength::maximum, false);
    // The crop sits exactly on minimal's cap, which shows that the cap and not the smoothing
    // limits this result.
    EXPECT_NEAR(minimal.cropScale, 1.06, 1e-12);
    EXPECT_LT(wobble(recommended.y), wobble(minimal.y) * 0.5);
    EXPECT_LE(wobble(maximum.y), wobble(recommended.y) + 1e-9);
}

TEST(StabilizationPlan, LockCameraHoldsTheCameraStill) {
    // A slow drift of 0.1 frame heights and shake: both go.
    const auto analysis = analysisOfPath(150, [](std::size_t j) { return 0.1 * static_cast<double>(j) / 149; },
                                         [](std::size_t j) { return jitter(j, 0.02); });
    for (StabilizationStrength s : {StabilizationStrength::minimal, StabilizationStrength::maximum}) {
        const Stabilised locked = stabilise(*analysis, s, true);
        // With the lock, the limit is 1.25 even for minimal, whose own cap is 1.06.
        EXPECT_LE(locked.cropScale, 1.25);
        EXPECT_GT(locked.cropScale, 1.0);
        for (const auto* channel : {&locked.x, &locked.y}) {
            // The camera's full range has to vanish, not just its shake. A small remainder is
            // allowed because the corrections start from float deltas.
            const auto [low, high] = std::minmax_element(channel->begin(), channel->end());
            EXPECT_LT(*high - *low, 1e-6) << rawValue(s);
        }
    }
}

TEST(StabilizationPlan, LockCameraFallsBackToSmoothingWhenTheExcursionIsTooWide) {
    // 0.4 frame heights of travel cannot be held within a 1.25 zoom.
    const auto analysis = analysisOfPath(150, [](std::size_t j) { return 0.4 * static_cast<double>(j) / 149; },
                                         [](std::size_t j) { return jitter(j, 0.01); });
    // Holding the middle of the travel leaves 0.2 on either side. Half the frame width is 0.889,
    // so the zoom would have to be 0.889 / 0.689, about 1.29.
    const Stabilised result = stabilise(*analysis, StabilizationStrength::maximum, true);
    EXPECT_LE(result.cropScale, 1.25);
    EXPECT_NEAR(slope(result.x), 0.4 / 149, 0.0002); // the travel is kept
    EXPECT_LT(wobble(result.y), 0.001);
}

} // namespace
} // namespace tw
