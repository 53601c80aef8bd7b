/*
 * Checks how tracked point pairs become a camera motion per frame, and how the solver gets from
 * buffering frames to solving them. movedPairs makes pixel pairs from a known rotation and shift,
 * so the direct solveFrame tests compare against exact answers in frame heights. trackedPoints
 * turns the same pairs into scan points for the tests that go through addFrame. Those calls are
 * order dependent: frames wait in a buffer until calibrate runs, by request or by frame count, and
 * after that motions grows with each added frame.
 */
#include "Stabilization/StabilizationMotionSolver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace tw {
namespace {

constexpr double kW = 640, kH = 360;

// Points spread over the frame (or a band `bandHeight` tall), moved by a
// rotation `angle` about the centre and a shift in pixels.
std::vector<StabilizationMotionSolver::Pair> movedPairs(std::size_t count, double angle, double sx, double sy,
                                                        double bandHeight = kH, unsigned seed = 3) {
    // The fixed seed repeats the same points on each run, so an assertion near a limit cannot pass
    // or fail by chance.
    std::mt19937 random(seed);
    // The band is centred vertically. At 0.08 of the height it is 28.8 px tall, so y runs from
    // 166.6 to 193.4, while x still spans almost the full width.
    std::uniform_real_distribution<double> x(10, kW - 10), y((kH - bandHeight) / 2 + 1, (kH + bandHeight) / 2 - 1);
    const double c = std::cos(angle), s = std::sin(angle);
    std::vector<StabilizationMotionSolver::Pair> pairs;
    for (std::size_t i = 0; i < count; ++i) {
        const double px = x(random), py = y(random), ux = px - kW / 2, uy = py - kH / 2;
        // A pair holds the old position in its first two values and the new one in the last two.
        // trackedPoints relies on this order.
        pairs.push_back({px, py, kW / 2 + c * ux - s * uy + sx, kH / 2 + s * ux + c * uy + sy});
    }
    return pairs;
}

StabilizationMotionSolver solver(std::optional<double> hint = std::nullopt) {
    return StabilizationMotionSolver({kW, kH}, hint, StabilizationMotionSolver::Filter{});
}

TEST(StabilizationMotionSolver, SolvesARigidFrameInFrameHeights) {
    const auto s = solver();
    // Both shifts are divided by the frame height, x included: 3 px of 360 gives dx = 0.00833,
    // whatever the width.
    const auto pairs = movedPairs(200, 0.01, 3, -2);
    const auto solved = s.solveFrame(pairs, 0);
    ASSERT_TRUE(solved);
    EXPECT_NEAR(solved->motion.dAngle, 0.01, 1e-9);
    EXPECT_NEAR(solved->motion.dx, 3 / kH, 1e-9);
    EXPECT_NEAR(solved->motion.dy, -2 / kH, 1e-9);
    EXPECT_TRUE(solved->motion.hasShape); // points cover the frame
    EXPECT_NEAR(solved->motion.dZoom, 0, 1e-9);
    EXPECT_NEAR(solved->residual, 0, 1e-9);
}

TEST(StabilizationMotionSolver, UnsolvableFramesGiveNothing) {
    const auto s = solver();
    // 29 pairs are one too few and 30 are enough, although both sets fit a motion exactly.
    EXPECT_FALSE(s.solveFrame(movedPairs(29, 0, 1, 1), 0));
    EXPECT_TRUE(s.solveFrame(movedPairs(30, 0, 1, 1), 0));
    // The remaining two cases have plenty of perfect pairs and are refused for the size of the
    // motion: 0.11 radians of turn, then a shift of 0.26 frame heights, which is 93.6 px.
    EXPECT_FALSE(s.solveFrame(movedPairs(100, 0.11, 0, 0), 0));
    EXPECT_FALSE(s.solveFrame(movedPairs(100, 0, 0.26 * kH, 0), 0));
}

TEST(StabilizationMotionSolver, ANarrowBandGivesARigidMotionWithoutShape) {
    const auto s = solver();
    const auto solved = s.solveFrame(movedPairs(200, 0.002, 1, 1, 0.08 * kH), 0);
    ASSERT_TRUE(solved);
    EXPECT_FALSE(solved->motion.hasShape);
    EXPECT_NEAR(solved->motion.dx, 1 / kH, 1e-6);
}

TEST(StabilizationMotionSolver, OutliersAreCutByTheMedianThreshold) {
    const auto s = solver();
    auto pairs = movedPairs(200, 0, 2, 0);
    // A fifth of the points end 32 px away instead of 2. The median still comes from the other
    // 160, so the outliers do not raise the threshold meant to cut them, and the result stays
    // exact to 1e-9.
    for (std::size_t i = 0; i < 40; ++i) pairs[i][2] += 30; // points moving on their own
    const auto solved = s.solveFrame(pairs, 0);
    ASSERT_TRUE(solved);
    EXPECT_NEAR(solved->motion.dx, 2 / kH, 1e-9);
}

TEST(StabilizationMotionSolver, LensGridHasTenValues) {
    const auto& grid = StabilizationMotionSolver::lensGrid();
    ASSERT_EQ(grid.size(), 10u);
    EXPECT_DOUBLE_EQ(grid.front(), -0.35);
    EXPECT_NEAR(grid.back(), 0.10, 1e-15);
}

// Builds points as a tracker would report them: the position is the new one and the velocity is
// new minus old, so the old position is their difference. Age 3 and strength 0.5 are high enough
// to pass the default filter. Values are rounded to float here, which is why tests using these
// points allow 1e-3 rather than 1e-9.
std::vector<StabilizationScanPoint> trackedPoints(const std::vector<StabilizationMotionSolver::Pair>& pairs) {
    std::vector<StabilizationScanPoint> points;
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        StabilizationScanPoint p;
        p.id = static_cast<std::int64_t>(i);
        p.x = static_cast<float>(pairs[i][2]);
        p.y = static_cast<float>(pairs[i][3]);
        p.vx = static_cast<float>(pairs[i][2] - pairs[i][0]);
        p.vy = static_cast<float>(pairs[i][3] - pairs[i][1]);
        p.age = 3;
        p.strength = 0.5f;
        points.push_back(p);
    }
    return points;
}

// Frames are buffered until calibration; then every frame has one motion, the
// skipped first frame a zero one and a frame with too few points its vision
// estimate. With a lens hint the coarse search is skipped: 15 steps in all.
TEST(StabilizationMotionSolver, CalibrationSolvesTheBufferAndCountsItsSteps) {
    auto s = solver(-0.05);
    std::vector<double> reports;
    s.calibrationProgress = [&](double f) { reports.push_back(f); };
    const FrameMotion vision{0.001, 0, 0, 0, 0, 0, false};
    s.addFrame({}, std::nullopt, true);
    s.addFrame(trackedPoints(movedPairs(29, 0, 1, 0)), vision, false);
    // A different seed per frame gives five independent sets of points that agree on the same 2 px
    // shift.
    for (int i = 0; i < 5; ++i) s.addFrame(trackedPoints(movedPairs(120, 0, 2, 0, kH, 10 + i)), std::nullopt, false);
    EXPECT_TRUE(s.motions().empty());
    s.calibrate();
    // One skipped frame, one with too few points and five solvable ones. Each keeps its place, so
    // index 4 below is a solved frame.
    ASSERT_EQ(s.motions().size(), 7u);
    EXPECT_EQ(s.motions()[0], FrameMotion{});
    EXPECT_EQ(s.motions()[1], vision);
    EXPECT_NEAR(s.motions()[4].dx, 2 / kH, 1e-3);
    EXPECT_EQ(s.k1(), -0.05); // no plan builder: the hint stands
    ASSERT_FALSE(reports.empty());
    EXPECT_DOUBLE_EQ(reports.front(), 12.0 / 15.0);
    EXPECT_DOUBLE_EQ(reports.back(), 1.0);
    // Calibrated: later frames are solved as they come.
    s.addFrame(trackedPoints(movedPairs(120, 0, -1, 0)), std::nullopt, false);
    EXPECT_NEAR(s.motions().back().dx, -1 / kH, 1e-3);
}

TEST(StabilizationMotionSolver, TheTwoHundredFortiethFrameCalibrates) {
    auto s = solver(0.0);
    const auto points = trackedPoints(movedPairs(40, 0, 1, 0));
    // Adds 239 frames, one short of the limit. The first is marked as skipped and still counts
    // towards it.
    for (std::size_t i = 0; i + 1 < StabilizationMotionSolver::calibrationFrames; ++i) s.addFrame(points, std::nullopt, i == 0);
    EXPECT_FALSE(s.k1());
    s.addFrame(points, std::nullopt, false);
    // Tests that a lens value is present, not what it is: the hint here is 0.0. No call to
    // calibrate was needed.
    EXPECT_TRUE(s.k1());
    EXPECT_EQ(s.motions().size(), StabilizationMotionSolver::calibrationFrames);
    EXPECT_TRUE(s.estimateCalibrationSeconds(100, 4) == std::nullopt); // nothing left to calibrate
}

TEST(StabilizationMotionSolver, PointFilterDropsNewAndWeakPoints) {
    auto s = solver(0.0);
    auto points = trackedPoints(movedPairs(60, 0, 1, 0));
    // Points 0 to 30 are too new and 31 to 39 too weak, which leaves 20 of the 60, starting at id
    // 40. The ids have to be filtered together with the pairs to stay matched.
    for (std::size_t i = 0; i < 31; ++i) points[i].age = 0;
    for (std::size_t i = 31; i < 40; ++i) points[i].strength = 0.001f;
    s.addFrame(points, std::nullopt, false);
    ASSERT_EQ(s.buffered().size(), 1u);
    EXPECT_EQ(s.buffered()[0].pairs.size(), 20u);
    EXPECT_EQ(s.buffered()[0].ids.front(), 40);
}

} // namespace
} // namespace tw
