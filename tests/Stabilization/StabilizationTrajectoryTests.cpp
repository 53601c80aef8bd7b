/*
 * Tests the arithmetic beneath a stabilisation plan, with numbers small enough to check by hand. A
 * path is split into segments at its cuts, each segment is smoothed or locked, and the result is a
 * correction per frame and channel. Separate functions then work out how much zoom a correction
 * needs, or how much of it fits into a given zoom, so that no empty edge shows. Line fit,
 * percentile and weight softening are helpers tested on their own.
 */
#include "Stabilization/StabilizationTrajectory.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tw {
namespace {

using T = StabilizationTrajectory;
using Correction = T::Correction;

TEST(StabilizationTrajectory, SegmentsStartAtValidCutsOnce) {
    struct Case {
        std::int64_t count;
        std::vector<std::int64_t> cuts;
        std::vector<T::Segment> expected;
    };
    // In the first case 0 adds no cut because a segment starts there anyway, the repeated 5 counts
    // once and 200 lies past the end. Cuts may come unsorted, and zero frames give no segment at
    // all.
    const std::vector<Case> cases{
        {100, {0, 5, 5, 200}, {{0, 5}, {5, 100}}},
        {100, {}, {{0, 100}}},
        {10, {7, 3, 99, -1}, {{0, 3}, {3, 7}, {7, 10}}},
        {10, {9}, {{0, 9}, {9, 10}}},
        {0, {1}, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(T::segments(c.count, c.cuts), c.expected) << c.count;
}

TEST(StabilizationTrajectory, GaussianSmoothingKeepsLinesWhenExtrapolatingAndFlattensEndsOtherwise) {
    std::vector<double> ramp;
    for (int i = 0; i < 20; ++i) ramp.push_back(0.5 * i);
    // Beyond its ends the ramp is continued as a line, so each weighted mean falls back on the
    // ramp itself.
    const auto extrapolated = T::gaussianSmooth(ramp, 4, true, true);
    for (std::size_t i = 0; i < ramp.size(); ++i) EXPECT_NEAR(extrapolated[i], ramp[i], 1e-12) << i;
    const auto clamped = T::gaussianSmooth(ramp, 4, false, false);
    EXPECT_GT(clamped.front(), ramp.front() + 0.1); // the repeated first value pulls the start up
    EXPECT_LT(clamped.back(), ramp.back() - 0.1);
    // The window around index 10 reaches from 6 to 14 and never touches an end, so both ways agree
    // there.
    EXPECT_NEAR(clamped[10], ramp[10], 1e-12);
    // A single value cannot define a line to extend, and a radius of 0 leaves the input as it is.
    EXPECT_EQ(T::gaussianSmooth(std::vector<double>{3}, 4, true, true), std::vector<double>{3});
    EXPECT_EQ(T::gaussianSmooth(ramp, 0, true, true), ramp);
}

TEST(StabilizationTrajectory, LineFitAndPercentile) {
    const std::vector<double> v{9, 9, 1, 3, 5, 7};
    // Fits samples 2 to 5 and skips the two nines. The intercept belongs to index 0 of the whole
    // list, not to the start of the range: 1 - 2 * 2 = -3.
    const auto [a, b] = T::lineFit(v, 2, 6); // 1 + 2·(i − 2)
    EXPECT_NEAR(a, -3, 1e-12);
    EXPECT_NEAR(b, 2, 1e-12);
    // One sample gives its own value and no slope, avoiding a division by zero.
    EXPECT_EQ(T::lineFit(v, 3, 4), (std::pair{3.0, 0.0}));
    // An empty list gives 1. A fraction above 1 is held to the last sorted value, as the 7 below
    // shows.
    EXPECT_EQ(T::percentile({}, 0.98), 1.0);
    EXPECT_EQ(T::percentile({5, 1, 4, 2, 3}, 0.98), 4.0); // index ⌊4 · 0.98⌋
    EXPECT_EQ(T::percentile({5, 1, 4, 2, 3}, 7), 5.0);
}

TEST(StabilizationTrajectory, SoftenedWeightsSpreadTheMinimumBeforeSmoothing) {
    const std::vector<double> weights{1, 1, 0.5, 1, 1};
    // The 0.5 first spreads to its neighbours, then the result is smoothed. Smoothing alone would
    // lift the dip above 0.5 at its centre far more.
    EXPECT_EQ(T::softenWeights(weights, 1), T::gaussianSmooth(std::vector<double>{1, 0.5, 0.5, 0.5, 1}, 1, false, false));
    const std::vector<double> ones{1, 1, 1};
    EXPECT_EQ(T::softenWeights(ones, 1), ones);
}

// Gives each segment the same level and lock and returns one correction per frame. The final empty
// option means that no single segment is picked, so all are corrected.
std::vector<double> correctionsOf(const std::vector<float>& deltas, std::vector<T::Segment> segments, int level,
                                  bool lock) {
    T::SegmentChoices choices{std::vector<int>(segments.size(), level), std::vector<bool>(segments.size(), lock)};
    return T::channelCorrections({deltas, {}}, segments, choices, {5, false, false, std::nullopt});
}

TEST(StabilizationTrajectory, ChannelCorrectionsOfShortSegmentsStraightLinesAndLocks) {
    // One frame: nothing to smooth. Two frames: radius 1, the mean of the pair.
    EXPECT_EQ(correctionsOf({0.3f}, {{0, 1}}, 2, false), std::vector<double>{0});
    const auto pair = correctionsOf({0.0f, 0.2f}, {{0, 2}}, 3, false);
    // With radius 1 the neighbour's weight is exp(-2), about 0.135. The path is 0, 0.2, so each
    // end moves towards the other by 0.135 * 0.787 * 0.2, about 0.021.
    const double w = std::exp(-2.0), centre = 1 / (1 + 2 * w);
    EXPECT_NEAR(pair[0], w * centre * 0.2, 1e-6);
    EXPECT_NEAR(pair[1], -w * centre * 0.2, 1e-6);

    // Constant speed is a straight path, so even strong smoothing has nothing to correct.
    const std::vector<float> steady(30, 0.01f);
    for (double c : correctionsOf(steady, {{0, 30}}, 4, false)) EXPECT_NEAR(c, 0, 1e-6);

    // Locked: the camera holds the middle of its excursion 0 ... 0.1; the
    // first delta (across a cut) does not move it.
    std::vector<float> rising{0.7f};
    for (int i = 1; i < 11; ++i) rising.push_back(0.01f);
    const auto locked = correctionsOf(rising, {{0, 11}}, 0, true);
    // The correction runs from 0.05 at the first frame to -0.05 at the last, which puts the camera
    // at 0.05 throughout. Had the 0.7 counted, the middle would lie elsewhere.
    for (std::size_t j = 0; j < locked.size(); ++j) EXPECT_NEAR(locked[j], 0.05 - 0.01 * static_cast<double>(j), 1e-6);
}

TEST(StabilizationTrajectory, ChannelCorrectionsTouchOnlyTheSegmentsAsked) {
    std::vector<float> deltas(20, 0.0f);
    for (std::size_t j = 0; j < deltas.size(); ++j) deltas[j] = j % 2 ? 0.02f : -0.02f;
    const std::vector<T::Segment> segments{{0, 10}, {10, 20}};
    const auto choices = T::SegmentChoices::neutral(2);
    // The last option picks segment 1. Frames of the other segment stay exactly 0.
    const auto second = T::channelCorrections({deltas, {}}, segments, choices, {2, false, false, std::size_t{1}});
    for (std::size_t j = 0; j < 10; ++j) EXPECT_EQ(second[j], 0) << j;
    EXPECT_NE(second[12], 0);
    const auto all = T::channelCorrections({deltas, {}}, segments, choices, {2, false, false, std::nullopt});
    // Exact equality: a segment's corrections do not depend on whether its neighbour was worked
    // out in the same call.
    for (std::size_t j = 10; j < 20; ++j) EXPECT_EQ(all[j], second[j]) << j;
}

TEST(StabilizationTrajectory, CoverageOfTranslationsRotationAndLens) {
    // Half the frame's diagonal in frame heights, about 1.02: the distance from the centre to a
    // corner.
    const double aspect = 16.0 / 9.0, d = std::sqrt(aspect * aspect + 1) / 2;
    EXPECT_TRUE(T::keepsFrameCovered({}, 1, 0, aspect, d));
    EXPECT_TRUE(T::keepsFrameCovered({}, 1, -0.2, aspect, d));
    // 0.5 / s + 0.1 must not exceed 0.5.
    EXPECT_NEAR(T::requiredScale({0, 0.1}, 0, aspect, d), 1.25, 2.0 / 4294967296.0);
    // The search may end slightly above the exact 1.25 but not below it, because a scale that is a
    // hair too small would show an edge.
    EXPECT_GE(T::requiredScale({0, 0.1}, 0, aspect, d), 1.25);
    // A shift of 0.6 is more than half the height, so no zoom can cover it. The result is then 3,
    // the largest scale returned.
    EXPECT_EQ(T::requiredScale({0, 0.6}, 0, aspect, d), 3);
    EXPECT_GT(T::requiredScale({0, 0, 0.05}, 0, aspect, d), 1.05); // a tilt shows corners
    // Returns the share of the correction that a fixed zoom can cover, here about 0.556 of the 0.1
    // shift.
    const double f = T::coveringFactor({0, 0.1}, 1.125, 0, aspect, d); // covers 0.0556
    EXPECT_NEAR(f * 0.1, 0.5 - 0.5 / 1.125, 1e-8);
    // With a barrel lens the edge midpoints bend inwards less than corners do,
    // so a lens changes what a shift needs.
    EXPECT_NE(T::requiredScale({0.05, 0}, -0.3, aspect, d), T::requiredScale({0.05, 0}, 0, aspect, d));
    // At scale 1 there is no margin for a shift, lens or not.
    EXPECT_FALSE(T::keepsFrameCovered({0, 0.05}, 1, -0.3, aspect, d));
}

TEST(StabilizationTrajectory, InverseLinearUndoesTheLinearPart) {
    const Correction c{0, 0, 0.1, 0.05, 0.02, -0.03};
    const auto l = c.linear(), inverse = c.inverseLinear();
    // Applies the linear part first and its inverse second. With angle, zoom and both remaining
    // terms set, an inverse that ignored one of them would miss the starting point.
    const auto back = inverse * (l * std::array<double, 2>{0.3, -0.7});
    EXPECT_NEAR(back[0], 0.3, 1e-12);
    EXPECT_NEAR(back[1], -0.7, 1e-12);
    // Counter-clockwise: the x axis turns towards +y.
    const auto turned = Correction{0, 0, 0.5}.linear() * std::array<double, 2>{1, 0};
    // A turn of 0.5 radians takes (1, 0) to a positive y of about 0.479. A sign error would make
    // it negative, yet would pass the round trip above.
    EXPECT_NEAR(turned[1], std::sin(0.5), 1e-12);
}

} // namespace
} // namespace tw
