#include "Features/TabBar/ProjectsTab/PanelView/View/Sliders/BidirectionalSliderView.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Sliders/UnidirectionalSliderView.h"
#include "PanelViewTesting.h"
#include "UI/KitColors.h"

#include <QImage>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

namespace tw {
namespace {

using namespace std::chrono_literals;
using test::CallLog;

// Sliders 216 points wide: a usable span of 200 from x = 8, the centre at 108.
class SliderViewTest : public ::testing::Test {
protected:
    void SetUp() override { test::kitApplication(); }

    template <class Slider>
    std::unique_ptr<Slider> make() {
        auto slider = test::withHaptics(haptics, [&] { return std::make_unique<Slider>(nullptr, clock.scheduler); });
        slider->resize(216, 20);
        slider->show();
        slider->onValueChanged = [this](double v) { log.add("value:" + std::to_string(int(std::lround(v)))); };
        slider->onEditingChanged = [this](bool e) { log.add(e ? "editing:on" : "editing:off"); };
        return slider;
    }

    static void click(QWidget* w, int x) { QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, QPoint(x, 10)); }

    test::KitClock clock;
    test::HapticsRecorder haptics;
    CallLog log;
};

TEST_F(SliderViewTest, DragMovesTheThumbRelativelyAndReportsWholeValues) {
    auto slider = make<BidirectionalSliderView>();
    QTest::mousePress(slider.get(), Qt::LeftButton, Qt::NoModifier, QPoint(108, 10));
    QTest::mouseMove(slider.get(), QPoint(113, 10)); // the drag begins; this movement is not applied
    QTest::mouseMove(slider.get(), QPoint(133, 10)); // 20 points: track position 0.6
    QTest::mouseRelease(slider.get(), Qt::LeftButton, Qt::NoModifier, QPoint(133, 10));
    // 0.6 less the dead zone, stretched: 0.5876 of -100...100.
    EXPECT_EQ(log.calls, (std::vector<std::string>{"editing:on", "value:18", "editing:off"}));
    EXPECT_EQ(slider->value(), 18);
    EXPECT_NEAR(slider->placement().thumbCenterX, 8 + 200 * 0.59, 1e-9);
}

TEST_F(SliderViewTest, ArrivingAtZeroTicksOncePerArrival) {
    auto slider = make<BidirectionalSliderView>();
    slider->setValue(10); // thumb at 118
    QTest::mousePress(slider.get(), Qt::LeftButton, Qt::NoModifier, QPoint(118, 10));
    QTest::mouseMove(slider.get(), QPoint(122, 10));
    QTest::mouseMove(slider.get(), QPoint(111, 10)); // into the dead zone
    EXPECT_EQ(slider->value(), 0);
    QTest::mouseMove(slider.get(), QPoint(109, 10)); // still inside
    EXPECT_EQ(haptics.count(), 1u);
    QTest::mouseMove(slider.get(), QPoint(130, 10)); // out
    QTest::mouseMove(slider.get(), QPoint(109, 10)); // and back
    QTest::mouseRelease(slider.get(), Qt::LeftButton, Qt::NoModifier, QPoint(109, 10));
    EXPECT_EQ(haptics.count(), 2u);
    EXPECT_EQ((*haptics.impacts)[0], ImpactFeedbackStyle::soft);

    // A drag that starts at zero stays quiet until it has left zero.
    QTest::mousePress(slider.get(), Qt::LeftButton, Qt::NoModifier, QPoint(108, 10));
    QTest::mouseMove(slider.get(), QPoint(112, 10));
    QTest::mouseMove(slider.get(), QPoint(110, 10));
    QTest::mouseRelease(slider.get(), Qt::LeftButton, Qt::NoModifier, QPoint(110, 10));
    EXPECT_EQ(haptics.count(), 2u);
}

TEST_F(SliderViewTest, ClickAwayFromTheThumbMovesItThere) {
    auto slider = make<BidirectionalSliderView>();
    click(slider.get(), 188); // position 0.9, beyond the thumb's double-click area: acts at once
    EXPECT_EQ(log.calls, (std::vector<std::string>{"editing:on", "value:79", "editing:off"}));
}

TEST_F(SliderViewTest, ClickOnTheThumbWaitsForADoubleClickAndIsIgnoredWhenThatClose) {
    auto slider = make<BidirectionalSliderView>();
    click(slider.get(), 110); // 1 % from the thumb
    clock.advance(ValueSliderView::doubleTapInterval + 10ms);
    EXPECT_TRUE(log.calls.empty());

    click(slider.get(), 120); // 6 % off, inside the double-click area: applied once the time is out
    EXPECT_TRUE(log.calls.empty());
    clock.advance(ValueSliderView::doubleTapInterval + 10ms);
    EXPECT_EQ(log.calls.size(), 3u);
    EXPECT_NE(slider->value(), 0);
}

TEST_F(SliderViewTest, DoubleClickOnTheThumbRestoresTheDefault) {
    auto slider = make<BidirectionalSliderView>();
    slider->defaultValueProvider = [] { return 0.0; };
    slider->setValue(40); // thumb at 148
    click(slider.get(), 148);
    clock.advance(100ms);
    click(slider.get(), 150);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"editing:on", "value:0", "editing:off"}));
    EXPECT_EQ(haptics.count(), 1u);
    clock.advance(ValueSliderView::doubleTapInterval + 10ms);
    EXPECT_EQ(log.calls.size(), 3u) << "the double click swallows its single clicks";
}

TEST_F(SliderViewTest, QuickClicksAwayFromTheThumbNeverReset) {
    auto slider = make<BidirectionalSliderView>();
    slider->defaultValueProvider = [] { return 55.0; };
    click(slider.get(), 30);
    clock.advance(100ms);
    click(slider.get(), 30);
    EXPECT_LT(slider->value(), -70);
    EXPECT_EQ(haptics.count(), 0u);
}

TEST_F(SliderViewTest, ProgrammaticChangesRenderWithoutCallbacks) {
    auto slider = make<BidirectionalSliderView>();
    slider->setValue(50);
    EXPECT_EQ(slider->placement(), (SliderPlacement{158, 108, 50}));
    slider->setValue(-50);
    EXPECT_EQ(slider->placement(), (SliderPlacement{58, 58, 50}));
    // A new range alone waits for the next render.
    slider->setValue(50);
    slider->setMinValue(0);
    slider->setMaxValue(100);
    EXPECT_EQ(slider->placement().thumbCenterX, 158);
    slider->setValue(50);
    EXPECT_EQ(slider->placement().thumbCenterX, 108);
    EXPECT_TRUE(log.calls.empty());
}

TEST_F(SliderViewTest, EmptyRangeOrNonFiniteValueLeavesTheThumb) {
    auto slider = make<BidirectionalSliderView>();
    slider->setValue(50);
    slider->setValue(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(slider->placement().thumbCenterX, 158);
    slider->setValue(50);
    slider->setMinValue(100);
    slider->setValue(20);
    EXPECT_EQ(slider->placement().thumbCenterX, 158);
}

TEST_F(SliderViewTest, PressedThumbGrowsAndShrinksBack) {
    auto slider = make<BidirectionalSliderView>();
    QTest::mousePress(slider.get(), Qt::LeftButton, Qt::NoModifier, QPoint(108, 10));
    QTest::mouseMove(slider.get(), QPoint(113, 10));
    clock.advance(ValueSliderView::pressDuration + 20ms);
    EXPECT_DOUBLE_EQ(slider->thumbScale(), ValueSliderView::pressedScale);
    QTest::mouseRelease(slider.get(), Qt::LeftButton, Qt::NoModifier, QPoint(113, 10));
    clock.advance(ValueSliderView::pressDuration + 20ms);
    EXPECT_DOUBLE_EQ(slider->thumbScale(), 1.0);
}

TEST_F(SliderViewTest, BarRunsFromZeroToTheThumb) {
    auto slider = make<BidirectionalSliderView>();
    slider->setValue(-50); // thumb at 58, bar 58...108
    const QImage picture = slider->grab().toImage();
    EXPECT_EQ(picture.pixelColor(80, 10), QColor(Qt::white)) << "the bar";
    EXPECT_EQ(picture.pixelColor(150, 10), assetColor(AssetColor::backgroundSegment)) << "bare track";
    EXPECT_EQ(picture.pixelColor(58, 10), QColor(Qt::white)) << "the thumb";
}

TEST_F(SliderViewTest, HidingTheSliderMidDragEndsTheEdit) {
    auto slider = make<BidirectionalSliderView>();
    QTest::mousePress(slider.get(), Qt::LeftButton, Qt::NoModifier, QPoint(108, 10));
    QTest::mouseMove(slider.get(), QPoint(113, 10));
    slider->hide();
    EXPECT_EQ(log.calls, (std::vector<std::string>{"editing:on", "editing:off"}));
}

TEST_F(SliderViewTest, UnidirectionalMapsDirectlyAndClampsReports) {
    auto slider = make<UnidirectionalSliderView>();
    QTest::mousePress(slider.get(), Qt::LeftButton, Qt::NoModifier, QPoint(8, 10));
    QTest::mouseMove(slider.get(), QPoint(12, 10));
    QTest::mouseMove(slider.get(), QPoint(62, 10)); // 50 points: a quarter of the track, no dead zone
    QTest::mouseRelease(slider.get(), Qt::LeftButton, Qt::NoModifier, QPoint(62, 10));
    EXPECT_EQ(log.calls, (std::vector<std::string>{"editing:on", "value:25", "editing:off"}));
    EXPECT_EQ(slider->placement(), (SliderPlacement{58, 0, 58}));

    log.calls.clear();
    slider->setValue(150, true);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"value:100"}));
    EXPECT_EQ(slider->value(), 100);
}

TEST_F(SliderViewTest, DisabledUnidirectionalShowsAnEmptyBarAndIgnoresInput) {
    auto slider = make<UnidirectionalSliderView>();
    slider->setValue(80);
    slider->setSliderDisabled(true);
    EXPECT_EQ(slider->placement(), (SliderPlacement{8, 0, 8}));
    click(slider.get(), 150);
    test::dragThrough(slider.get(), QPoint(8, 10), {QPoint(20, 10), QPoint(100, 10)});
    EXPECT_TRUE(log.calls.empty());
    EXPECT_EQ(slider->value(), 80);
}

} // namespace
} // namespace tw
