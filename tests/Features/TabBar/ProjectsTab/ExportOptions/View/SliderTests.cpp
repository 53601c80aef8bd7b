/*
 * Checks the slider arithmetic as plain numbers first, then the views built on it by sending them
 * synthetic mouse events and reading the rectangles they lay out. Pointer positions become
 * fractions or steps, which the sliders report through callbacks. The view tests share a fixture
 * whose SetUp runs before any view is built, while the arithmetic tests need no application.
 * Widths are chosen so that the expected values can be worked out by hand.
 */
#include "Features/TabBar/ProjectsTab/ExportOptions/View/BitrateSlider.h"
#include "Features/TabBar/ProjectsTab/ExportOptions/View/BitrateSliderPosition.h"
#include "Features/TabBar/ProjectsTab/ExportOptions/View/SliderTrack.h"
#include "Features/TabBar/ProjectsTab/ExportOptions/View/SnapSlider.h"
#include "Features/TabBar/ProjectsTab/ExportOptions/View/SnapStepLabels.h"
#include "KitApplication.h"
#include "Video/ExportOptions/ExportOptionRules.h"

#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace tw {
namespace {

// The fill never gets narrower than 10, so 0.01 of 300 gives 10 and not 3. The knob travels 280 of
// the 300, which puts it at 0.01 × 280 = 2.8 and keeps its far edge inside the band at fraction 1.
TEST(SliderTrack, FillAndKnobStayInsideTheBand) {
    struct Case { double fraction, fill, knob; };
    for (const Case c : {Case{0, 10, 0}, Case{0.01, 10, 2.8}, Case{0.5, 150, 140}, Case{1, 300, 280}}) {
        SCOPED_TRACE(c.fraction);
        EXPECT_DOUBLE_EQ(SliderTrack::fillWidth(c.fraction, 300), c.fill);
        EXPECT_DOUBLE_EQ(SliderTrack::knobOffset(c.fraction, 300), c.knob);
    }
    // Pointers beyond either end clamp to 0 or 1, and a track of no width answers 0 instead of
    // dividing by it.
    EXPECT_EQ(SliderTrack::fractionAt(-40, 300), 0);
    EXPECT_EQ(SliderTrack::fractionAt(340, 300), 1);
    EXPECT_EQ(SliderTrack::fractionAt(10, 0), 0);
}

// The step is x / width × (count - 1), rounded and then clamped. With five steps on a width of
// 100, 60 gives 2.4 and step 2, while 62.5 gives exactly 2.5 and step 3. With one step or none the
// answer is 0 wherever the pointer is.
TEST(SliderTrack, StepsRoundHalvesAwayFromZero) {
    struct Case { double x; int count, step; };
    for (const Case c : {Case{60, 5, 2}, Case{63, 5, 3}, Case{62.5, 5, 3}, Case{-5, 5, 0}, Case{140, 5, 4},
                         Case{50, 2, 1}, Case{49, 2, 0}, Case{80, 1, 0}, Case{80, 0, 0}}) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(SliderTrack::stepAt(c.x, 100, c.count), c.step);
    }
}

struct SliderFixture : ::testing::Test {
    void SetUp() override { test::kitApplication(); }
};

using SnapSliderTest = SliderFixture;

// The press at 60 % is 2.4 steps along and reports step 2, although step 2 is already the selected
// one. 63 % is 2.52 and reports 3, and the move past the end clamps to 4.
TEST_F(SnapSliderTest, DragNamesTheStepUnderThePointerOnEveryMove) {
    SnapSlider slider;
    slider.resize(200, 28);
    slider.setSteps(2, 5);
    std::vector<int> snapped;
    slider.onSnap = [&](int i) { snapped.push_back(i); };
    QTest::mousePress(&slider, Qt::LeftButton, {}, QPoint(120, 14)); // 60 % of the width
    QTest::mouseMove(&slider, QPoint(126, 14));                      // 63 %
    QTest::mouseMove(&slider, QPoint(400, 14));                      // past the end
    QTest::mouseRelease(&slider, Qt::LeftButton, {}, QPoint(400, 14));
    EXPECT_EQ(snapped, (std::vector{2, 3, 4}));
    // Dragging reports steps but does not move the slider itself: it still rests at 2 / 4 = 0.5
    // until its owner calls setSteps again.
    EXPECT_DOUBLE_EQ(slider.fraction(), 0.5);
}

// With count - 1 at zero or below there is no travel to divide, so the fraction must come out as 0
// and not as NaN. The click lands at three quarters of the width, where a working slider would
// report a step.
TEST_F(SnapSliderTest, FewerThanTwoStepsRestAtTheStartAndIgnoreDrags) {
    for (const int count : {0, 1}) {
        SnapSlider slider;
        slider.resize(200, 28);
        slider.setSteps(0, count);
        int snaps = 0;
        slider.onSnap = [&](int) { ++snaps; };
        QTest::mouseClick(&slider, Qt::LeftButton, {}, QPoint(150, 14));
        EXPECT_EQ(snaps, 0);
        EXPECT_EQ(slider.fraction(), 0);
    }
}

using BitrateSliderTest = SliderFixture;

// On a width of 220 the press at 55 is exactly 0.25, so the positions can be compared without a
// tolerance. A drag that began on the band keeps reporting after the pointer drops to y 40; the
// band matters for the press alone.
TEST_F(BitrateSliderTest, DragsReportPositionsClampedToTheTrack) {
    BitrateSlider slider;
    slider.resize(220, BitrateSlider::viewHeight);
    std::vector<double> positions;
    slider.onChange = [&](double p) { positions.push_back(p); };
    QTest::mousePress(&slider, Qt::LeftButton, {}, QPoint(55, 14));
    QTest::mouseMove(&slider, QPoint(-30, 40)); // left of the start, below the band
    QTest::mouseMove(&slider, QPoint(500, 14));
    QTest::mouseRelease(&slider, Qt::LeftButton, {}, QPoint(500, 14));
    EXPECT_EQ(positions, (std::vector{0.25, 0.0, 1.0}));
    // A press under the band is the caption's, not the track's.
    QTest::mouseClick(&slider, Qt::LeftButton, {}, QPoint(55, 45));
    EXPECT_EQ(positions.size(), 3u);
}

// The tick follows the knob's travel, 9 + 280 × position. The caption is held inside the view:
// starting at 210 for position 1, it may be at most 90 wide before it passes the right edge at
// 300.
TEST_F(BitrateSliderTest, SuggestedCaptionStaysInsideWhileTheTickFollows) {
    BitrateSlider slider;
    slider.resize(300, BitrateSlider::viewHeight);
    struct Case { double position, tickX, captionX; };
    for (const Case c : {Case{0, 9, 0}, Case{0.5, 149, 105}, Case{1, 289, 210}}) {
        SCOPED_TRACE(c.position);
        slider.setSuggestedPosition(c.position);
        EXPECT_DOUBLE_EQ(slider.suggestedTickRect().x(), c.tickX);
        EXPECT_DOUBLE_EQ(slider.suggestedCaptionRect().x(), c.captionX);
        EXPECT_LE(slider.suggestedCaptionRect().right(), 300);
    }
}

// Positions are logarithmic in the bitrate, so 0.5 lies near the geometric mean of the range,
// about 12.6 million, and not near its arithmetic middle.
TEST(BitrateSliderPosition, IsTheInverseOfTheSliderRule) {
    const BitrateRange range{2'488'320, 64'000'000};
    for (const double position : {0.0, 0.2, 0.5, 0.77, 1.0}) {
        SCOPED_TRACE(position);
        const std::int64_t bitrate = ExportOptionRules::bitrateForSliderPosition(range.minimum, range.maximum, position);
        // Half a slider step of rounding is all that separates the two.
        const double back = bitrateSliderPosition(bitrate, range);
        // The same rounding in bits is a larger share of a low bitrate, so the tolerance is worked
        // out for each bitrate instead of being one constant.
        const double halfStep = std::log((bitrate + ExportOptionRules::kSliderStep / 2.0) / bitrate) /
                                std::log(static_cast<double>(range.maximum) / range.minimum);
        EXPECT_NEAR(back, position, halfStep);
        // Going through the position and back must land on the same bitrate, or a stored value
        // would drift each time the slider is set from it.
        EXPECT_EQ(ExportOptionRules::bitrateForSliderPosition(range.minimum, range.maximum, back), bitrate);
    }
    // Bitrates outside the range rest at the nearer end.
    EXPECT_EQ(bitrateSliderPosition(1, range), 0);
    EXPECT_EQ(bitrateSliderPosition(900'000'000, range), 1);
    // ProRes has one rate: no travel, and nothing to divide by.
    EXPECT_EQ(bitrateSliderPosition(50'000'000, BitrateRange{50'000'000, 50'000'000}), 0);
    // A minimum of zero has no logarithmic scale, since the ratio to the maximum would divide by
    // zero; the position falls back to 0.
    EXPECT_EQ(bitrateSliderPosition(50'000'000, BitrateRange{0, 60'000'000}), 0);
}

using SnapStepLabelsTest = SliderFixture;

// The knobs for three steps are centred at 10, 150 and 290. The middle label is centred on its
// knob, but the outer ones align with the view's edges at 0 and 300.
TEST_F(SnapStepLabelsTest, EndsSitFlushAndMiddleLabelsCentreOnTheKnobs) {
    SnapStepLabels labels;
    labels.resize(300, SnapStepLabels::viewHeight);
    labels.setTouchPadding(QMarginsF(8, 8, 8, 8));
    labels.setKnobInset(10);
    labels.setLabels({"540P", "720P", "1080P"}, 1);
    EXPECT_DOUBLE_EQ(labels.labelRect(0).left(), 0);
    EXPECT_DOUBLE_EQ(labels.labelRect(1).center().x(), 150);
    EXPECT_DOUBLE_EQ(labels.labelRect(2).right(), 300);

    // Two labels are both ends, so neither is centred. Index 2 was valid for the previous set and
    // must now give a null rectangle.
    labels.setLabels({"720P", "1080P"}, 0);
    EXPECT_DOUBLE_EQ(labels.labelRect(0).left(), 0);
    EXPECT_DOUBLE_EQ(labels.labelRect(1).right(), 300);
    EXPECT_TRUE(labels.labelRect(2).isNull());
}

// A 4K clip's resolutions on a narrow card: no two names draw over each other,
// and a name keeps its step's place whenever there is room for it there.
TEST_F(SnapStepLabelsTest, NamesGiveWayRatherThanOverlap) {
    SnapStepLabels labels;
    labels.setTouchPadding(QMarginsF(8, 8, 8, 8));
    labels.setKnobInset(10);
    for (const int width : {280, 300, 340, 420}) {
        SCOPED_TRACE(width);
        labels.resize(width, SnapStepLabels::viewHeight);
        labels.setLabels({"540P", "720P", "1080P", "1440P", "Original"}, 4);
        const QMarginsF padding(8, 8, 8, 8);
        for (int i = 0; i + 1 < 5; ++i) {
            // A label's rectangle includes its touch padding. The gap is measured between the bare
            // texts, because the padded areas may come closer than the names do.
            const QRectF text = labels.labelRect(i).marginsRemoved(padding);
            const QRectF next = labels.labelRect(i + 1).marginsRemoved(padding);
            EXPECT_GE(next.left() - text.right(), SnapStepLabels::minimumGap - 1e-9) << i;
        }
        EXPECT_DOUBLE_EQ(labels.labelRect(0).left(), 0);
        EXPECT_DOUBLE_EQ(labels.labelRect(4).right(), width);
        // On a wide card "720P" has room at its own step.
        if (width >= 340) {
            // The second of five knobs sits a quarter of the way along the travel: 10 + 320 / 4 =
            // 90 on a width of 340. Narrower cards skip this check because the name may have been
            // pushed aside there.
            EXPECT_NEAR(labels.labelRect(1).center().x(), 10 + (width - 20) / 4.0, 1e-9);
        }
    }
}

// Label 0 is already selected and its tap is still reported, so the owner decides what a repeated
// tap means. Click points come from labelRect, which keeps the test independent of the font's
// widths.
TEST_F(SnapStepLabelsTest, TapsNameTheirLabelEvenWhenSelected) {
    SnapStepLabels labels;
    labels.resize(300, SnapStepLabels::viewHeight);
    labels.setTouchPadding(QMarginsF(8, 8, 8, 8));
    labels.setLabels({"720P", "1080P"}, 0);
    std::vector<int> taps;
    labels.onTap = [&](int i) { taps.push_back(i); };
    QTest::mouseClick(&labels, Qt::LeftButton, {}, labels.labelRect(0).center().toPoint());
    QTest::mouseClick(&labels, Qt::LeftButton, {}, labels.labelRect(1).center().toPoint());
    QTest::mouseClick(&labels, Qt::LeftButton, {}, QPoint(150, 30)); // between the two
    EXPECT_EQ(taps, (std::vector{0, 1}));
}

} // namespace
} // namespace tw
