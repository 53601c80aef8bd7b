/*
 * Checks the arithmetic between measured frame motions and a stabilization plan: splitting at
 * cuts, filling missing shape values, spreading anchor differences over the path, and turning a
 * focal length into a lens hint. The inputs are built by hand or from fixed seeds, so the expected
 * numbers can be worked out on paper. Shifts in a motion are fractions of the frame height while
 * anchor pairs are in pixels, and the fit converts between them. Many inputs sit just on either
 * side of a limit, so moving a threshold breaks a test.
 */
#include "Stabilization/StabilizationAnalysisAssembly.h"
#include "Stabilization/StabilizationAnchorFit.h"
#include "Stabilization/StabilizationLensFocalLength.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace tw {
namespace {

using Assembly = StabilizationAnalysisAssembly;
constexpr double kAspect = 16.0 / 9.0;

FrameMotion shift(double dx, double dy = 0) { return {dx, dy, 0, 0, 0, 0, false}; }
// The three shape values differ from one another, so a mix-up between them shows; the final true
// marks the shape as measured rather than filled in.
FrameMotion shaped(double zoom) { return {0, 0, 0, zoom, zoom / 2, -zoom, true}; }

TEST(StabilizationAnalysisAssembly, CutsAtLostPointsOrBigJumpsButNeverAtTheFirstFrame) {
    const double diagonal = std::sqrt(kAspect * kAspect + 1);
    // The jump limit lies at 0.08 of the diagonal, taken in frame heights. With a diagonal of
    // about 2.04, frame 2 moves 0.1634 and is cut, while frame 3 moves 0.1630 and stays.
    std::vector<FrameMotion> motions{shift(0.5), shift(0.01), shift(0.0801 * diagonal), shift(0.0799 * diagonal),
                                     shift(0.01), shift(0.01)};
    // Frame 0 has both a huge shift and no retained points, yet must not be cut. Frame 4 falls
    // just under the 0.25 retention limit, and frame 5 sits exactly on it and passes.
    const std::vector<double> retention{0.0, 1, 1, 1, 0.2499, 0.25};
    const auto cuts = Assembly::findCuts(motions, retention, kAspect);
    EXPECT_EQ(cuts, (std::vector<std::int64_t>{2, 4}));
    // findCuts edits its input: a motion measured across a cut joins two unrelated pictures, so it
    // is reset to zero, while the motions that are not cuts keep their values.
    EXPECT_EQ(motions[2], FrameMotion{});
    EXPECT_EQ(motions[4], FrameMotion{});
    EXPECT_EQ(motions[0], shift(0.5));
    EXPECT_EQ(motions[3], shift(0.0799 * diagonal));
    std::vector<FrameMotion> one{shift(1)};
    EXPECT_TRUE(Assembly::findCuts(one, retention, kAspect).empty());
}

TEST(StabilizationAnalysisAssembly, ShapeGapsFillLinearlyWithinSegments) {
    // Frames 1 and 4 are the only shaped ones. Between them zoom climbs by (0.04 - 0.01) / 3 =
    // 0.01 a frame, giving 0.02 and 0.03. The cut at 6 stops the value of frame 4 from spreading
    // past frame 5.
    std::vector<FrameMotion> motions{shift(0), shaped(0.01), shift(0), shift(0), shaped(0.04), shift(0),
                                     shift(0) /* cut */, shift(0), shift(0)};
    Assembly::fillShapeGaps(motions, std::vector<std::int64_t>{6});
    EXPECT_EQ(motions[0].dZoom, 0); // frame 0 is left alone
    EXPECT_NEAR(motions[2].dZoom, 0.02, 1e-12);
    EXPECT_NEAR(motions[3].dZoom, 0.03, 1e-12);
    EXPECT_NEAR(motions[3].dShear, -0.03, 1e-12);
    // Filling writes the values but leaves the flag false, so measured shapes can still be told
    // from interpolated ones.
    EXPECT_FALSE(motions[3].hasShape);
    EXPECT_NEAR(motions[5].dZoom, 0.04, 1e-12); // copied from its only shaped neighbour
    for (std::size_t i = 6; i < 9; ++i) EXPECT_EQ(motions[i].dZoom, 0) << i; // a segment with no shape
}

TEST(StabilizationAnalysisAssembly, DriftBendsThePathThroughAgreeingAnchors) {
    std::vector<FrameMotion> motions(41, shift(0.001));
    // The path says 0.01 over frames 0 → 10; the anchor says 0.011: the
    // difference is spread over the frames in between.
    const std::vector<StabilizationAnchorFit::Result> anchors{{0, 10, shift(0.011)}, {10, 20, shift(0.010)}};
    const auto drift = Assembly::fitDrift(motions, anchors, {});
    ASSERT_EQ(drift.size(), motions.size());
    EXPECT_EQ(drift[0], (Assembly::Drift{0, 0, 0}));
    const double first = drift[5][0], second = drift[15][0];
    EXPECT_GT(first, 0);
    // The missing 0.001 over ten frames comes to about 0.0001 a frame. The tolerance leaves room
    // for a fit that does not spread it perfectly evenly.
    EXPECT_NEAR(first * 10, 0.001, 2e-4);
    EXPECT_NEAR(second * 10, 0.0, 2e-4);
    EXPECT_EQ(drift[30], (Assembly::Drift{0, 0, 0}));

    // The path moves 0.01 over these ten frames. The first anchor differs from it by 0.0201 in
    // shift, the second by 0.004 in angle, and neither may bend the path.
    const std::vector<StabilizationAnchorFit::Result> disagreeing{{0, 10, shift(0.0301)}, {0, 10, {0.01, 0, 0.004, 0, 0, 0, false}}};
    for (const auto& d : Assembly::fitDrift(motions, disagreeing, {})) EXPECT_EQ(d, (Assembly::Drift{0, 0, 0}));
    for (const auto& d : Assembly::fitDrift(motions, {}, {})) EXPECT_EQ(d, (Assembly::Drift{0, 0, 0}));
    // Two motions are fewer than the anchors span, so frames 10 and 20 lie outside the path and
    // must be ignored.
    const std::vector<FrameMotion> two(2, shift(0.001));
    for (const auto& d : Assembly::fitDrift(two, anchors, {})) EXPECT_EQ(d, (Assembly::Drift{0, 0, 0}));
    // An anchor across a cut links two shots and is ignored.
    for (const auto& d : Assembly::fitDrift(motions, std::vector<StabilizationAnchorFit::Result>{{0, 10, shift(0.011)}},
                                            std::vector<std::int64_t>{5}))
        EXPECT_EQ(d, (Assembly::Drift{0, 0, 0}));
}

// Makes point pairs {x, y, moved x, moved y} in a 640 by 360 frame, turned about its centre and
// then shifted. The seed is fixed, so calls with the same count use the same starting points.
std::vector<std::array<double, 4>> anchorPairs(std::size_t n, double angle, double tx, double ty) {
    std::mt19937 random(9);
    std::uniform_real_distribution<double> x(5, 635), y(5, 355);
    const double c = std::cos(angle), s = std::sin(angle);
    std::vector<std::array<double, 4>> pairs;
    for (std::size_t i = 0; i < n; ++i) {
        const double px = x(random) - 320, py = y(random) - 180;
        pairs.push_back({px + 320, py + 180, c * px - s * py + tx + 320, s * px + c * py + ty + 180});
    }
    return pairs;
}

TEST(StabilizationAnchorFit, NeedsFortyPairsAndFindsTheRigidMotion) {
    EXPECT_FALSE(StabilizationAnchorFit::fitAnchor(anchorPairs(39, 0.004, 7, -3), 640, 360, 0));
    const auto m = StabilizationAnchorFit::fitAnchor(anchorPairs(40, 0.004, 7, -3), 640, 360, 0);
    ASSERT_TRUE(m);
    // Pixels become frame heights: 7 / 360 is about 0.0194. Both axes divide by the height, so
    // that a turn stays a turn in a wide frame.
    EXPECT_NEAR(m->dx, 7.0 / 360, 1e-9);
    EXPECT_NEAR(m->dy, -3.0 / 360, 1e-9);
    EXPECT_NEAR(m->dAngle, 0.004, 1e-9);

    auto noisy = anchorPairs(100, 0, 4, 4);
    // Thirty of the hundred pairs are 5 px off. A plain mean would give 4 + 1.5 = 5.5 px, so the
    // tight tolerance passes only if the outliers have no pull at all.
    for (std::size_t i = 0; i < 30; ++i) noisy[i][2] += 5;
    const auto robust = StabilizationAnchorFit::fitAnchor(noisy, 640, 360, 0);
    ASSERT_TRUE(robust);
    EXPECT_NEAR(robust->dx, 4.0 / 360, 1e-9);
    // No agreement to a tenth of a pixel: no result.
    auto scattered = anchorPairs(100, 0, 4, 4);
    // The added offsets run from 0 to 3 px in half-pixel steps, and no more than 15 of the 100
    // pairs share one, so there is no majority to settle on.
    for (std::size_t i = 0; i < scattered.size(); ++i) scattered[i][2] += 0.5 * static_cast<double>(i % 7);
    EXPECT_FALSE(StabilizationAnchorFit::fitAnchor(scattered, 640, 360, 0));
}

TEST(StabilizationAnchorFit, RunnerKeepsAnchorOrderAndReportsChunks) {
    std::vector<StabilizationAnchor> anchors;
    for (std::int64_t i = 0; i < 20; ++i)
        anchors.push_back({i, i + 10, anchorPairs(i == 3 ? 10 : 60, 0, static_cast<double>(i), 0), {}});
    std::vector<double> fractions;
    // Anchor 3 has ten pairs and is dropped, which moves anchor 4 to index 3 without disturbing
    // the order. Progress counts anchors handled, not results: 8, 16 and 20 of 20 give 0.4, 0.8
    // and 1.0.
    const auto results = StabilizationAnchorFit::fitAnchors(anchors, [&](double f) { fractions.push_back(f); }, 640, 360, 0);
    ASSERT_EQ(results.size(), 19u);
    EXPECT_EQ(results[3].key, 4);
    EXPECT_NEAR(results[3].motion.dx, 4.0 / 360, 1e-9);
    EXPECT_EQ(fractions, (std::vector<double>{0.4, 0.8, 1.0}));
}

TEST(StabilizationAnalysisAssembly, LensHintOnlyForPlausibleFocalLengths) {
    EXPECT_FALSE(Assembly::lensHint(7, kAspect));
    EXPECT_FALSE(Assembly::lensHint(401, kAspect));
    EXPECT_FALSE(Assembly::lensHint(26, 0));
    EXPECT_FALSE(Assembly::lensHint(std::nan(""), kAspect));
    const auto wide = Assembly::lensHint(8, kAspect), normal = Assembly::lensHint(26, kAspect);
    ASSERT_TRUE(wide && normal);
    // The formula used below for 26 would give about -2.05 for 8, so this bound holds only when
    // the hint is limited at the wide end.
    EXPECT_GE(*wide, -1.5);
    EXPECT_LT(*wide, *normal);
    // For 26 this gives t of about 0.763 and a hint of about -0.194.
    const double t = std::sqrt(kAspect * kAspect + 1) * 0.5 / kAspect / (26 / 34.6);
    EXPECT_DOUBLE_EQ(*normal, -t * t / 3);
}

TEST(StabilizationAnalysisAssembly, PriorTransformTurnsAboutTheCentreThenShifts) {
    const FrameMotion m{0.01, -0.02, 0.05, 0, 0, 0, false};
    const auto c = Assembly::priorTransform(m, 640, 360);
    // The matrix is stored by columns: c[2] holds the translation, and the first index picks the
    // column.
    const auto apply = [&](double x, double y) {
        return std::array<double, 2>{c[0][0] * x + c[1][0] * y + c[2][0], c[0][1] * x + c[1][1] * y + c[2][1]};
    };
    // The centre is the fixed point of the turn, so it shows the shift alone: 0.01 * 360 = 3.6 px
    // and -0.02 * 360 = -7.2 px.
    const auto centre = apply(320, 180);
    EXPECT_NEAR(centre[0], 320 + 3.6, 1e-3);
    EXPECT_NEAR(centre[1], 180 - 7.2, 1e-3);
    const auto right = apply(420, 180);
    EXPECT_NEAR(right[0] - centre[0], 100 * std::cos(0.05), 1e-3);
    EXPECT_NEAR(right[1] - centre[1], 100 * std::sin(0.05), 1e-3);
}

TEST(StabilizationAnalysisAssembly, PlanCandidateNeedsTwoMotions) {
    const std::vector<double> retention(60, 1.0);
    EXPECT_FALSE(Assembly::makePlanCandidate({shift(0)}, 0, retention, kAspect, 30));
    std::vector<FrameMotion> motions;
    for (int i = 0; i < 60; ++i) motions.push_back(shift(0.004 * std::sin(i)));
    const auto plan = Assembly::makePlanCandidate(motions, -0.1, retention, kAspect, 30);
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->times().size(), 60u);
    EXPECT_DOUBLE_EQ(plan->lensK1(), -0.1);
    // Times are the frame index over the frame rate, so frame 30 at 30 fps falls at 1.0 s.
    EXPECT_DOUBLE_EQ(plan->times()[30], 1.0);
}

TEST(StabilizationLensFocalLength, ItemsAreReadInOrderWithRangeAndTextRules) {
    const std::string focal = "mdta/com.apple.quicktime.camera.focal_length.35mm_equivalent";
    using Items = std::vector<TimedMetadataItem>;
    EXPECT_EQ(StabilizationLensFocalLength::focalLength(Items{{focal, 26.0, std::nullopt}}), 26.0);
    // The number 4.2 is out of range, but the text of the same item is usable. In the next case
    // both are out of range, and the search moves on to the following item.
    EXPECT_EQ(StabilizationLensFocalLength::focalLength(Items{{focal, 4.2, "28"}}), 28.0);
    EXPECT_EQ(StabilizationLensFocalLength::focalLength(Items{{focal, 4.2, "4.2"}, {"udta/FocalLength35mm", 35.0, {}}}), 35.0);
    EXPECT_EQ(StabilizationLensFocalLength::focalLength(Items{{"mdta/focal_length", 26.0, {}}}), std::nullopt);
    // Both ends of the range 8 to 400 are allowed, and the whole text must be a number: a space or
    // a unit on either side rejects it.
    for (const auto& [text, value] : std::vector<std::pair<std::string, std::optional<double>>>{
             {"8", 8.0}, {"400", 400.0}, {"7.9", std::nullopt}, {"400.1", std::nullopt}, {" 26", std::nullopt},
             {"26 ", std::nullopt}, {"", std::nullopt}, {"nan", std::nullopt}, {"26mm", std::nullopt}})
        EXPECT_EQ(StabilizationLensFocalLength::focalLength(Items{{focal, std::nullopt, text}}), value) << text;

    using Meta = std::vector<MetadataItem>;
    // The number directly before the unit counts, so a zoom range yields its long end, 70. Letter
    // case and a space before the unit do not matter, and values below the range are passed over.
    EXPECT_EQ(StabilizationLensFocalLength::lensModelFocalLength(Meta{{"mdta", "com.example.lensmodel", "24-70mm F2.8", {}}}), 70.0);
    EXPECT_EQ(StabilizationLensFocalLength::lensModelFocalLength(Meta{{"udta", "LensType", "EF 50 MM f/1.4", {}}}), 50.0);
    EXPECT_EQ(StabilizationLensFocalLength::lensModelFocalLength(
                  Meta{{"mdta", "com.apple.quicktime.camera.lens_model", "iPhone back camera 6.86mm f/1.78", {}}}),
              std::nullopt);
    EXPECT_EQ(StabilizationLensFocalLength::lensModelFocalLength(Meta{{"mdta", "com.example.lens_model", "4.2mm", {}},
                                                                      {"mdta", "com.example.lens_model", "26.5 mm", {}}}),
              26.5);
}

} // namespace
} // namespace tw
