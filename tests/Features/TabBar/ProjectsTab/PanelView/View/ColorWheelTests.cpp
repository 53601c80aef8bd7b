#include "Features/TabBar/ProjectsTab/PanelView/View/ColorWheelControlView.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/ColorWheelGeometry.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/ColorWheelInteraction.h"
#include "PanelViewTesting.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <numbers>

namespace tw {
namespace {

using namespace std::chrono_literals;
using Offset = ColorWheelGeometry::Offset;

constexpr double radius = 60; // a wheel 140 points across

Offset towards(double screenDegrees, double distance) {
    const double a = screenDegrees * std::numbers::pi / 180;
    return {distance * std::cos(a), -distance * std::sin(a)};
}

TEST(ColorWheelGeometryTest, PuckAndValuesMapBothWays) {
    EXPECT_EQ(ColorWheelGeometry::usableRadius(140, 200), radius);
    EXPECT_EQ(ColorWheelGeometry::usableRadius(12, 12), 0);

    struct Case {
        const char* name;
        Offset offset;
        bool inDeadZone;
        double hue, strength;
    };
    const Case cases[] = {
        {"inside the dead zone", {3.5, 0}, true, 0, 0},
        {"at the rim", {60, 0}, false, 257, 100},
        {"halfway in strength", {31.8, 0}, false, 257, 50},
        {"straight up", {0, -30}, false, 347, ColorWheelGeometry::reading({0, -30}, radius).strength},
        {"13 degrees left of 12 o'clock is red", towards(103, 40), false, 0, (40.0 / 60 - 0.06) / 0.94 * 100},
    };
    for (const Case& c : cases) {
        const auto r = ColorWheelGeometry::reading(c.offset, radius);
        EXPECT_EQ(r.inDeadZone, c.inDeadZone) << c.name;
        if (c.inDeadZone) continue;
        EXPECT_NEAR(std::fmod(r.hue + 360 - c.hue + 180, 360) - 180, 0, 1e-9) << c.name;
        EXPECT_NEAR(r.strength, c.strength, 1e-9) << c.name;
    }
    // Strength 50 is drawn on the guide circle, half the radius out.
    const Offset puck = ColorWheelGeometry::puckOffset(0, 50, radius);
    EXPECT_NEAR(std::hypot(puck.x, puck.y), 30, 1e-12);
    EXPECT_NEAR(puck.x, towards(103, 30).x, 1e-12);
    EXPECT_EQ(ColorWheelGeometry::puckOffset(200, 0, radius).x, 0);
}

TEST(ColorWheelGeometryTest, DragStartsWhereTheValuesReadBackAndTheRingAgreesWithThePuck) {
    const Offset start = ColorWheelGeometry::dragStartOffset(120, 50, radius);
    EXPECT_NEAR(std::hypot(start.x, start.y), 0.53 * radius, 1e-12);
    const auto back = ColorWheelGeometry::reading(start, radius);
    EXPECT_NEAR(back.hue, 120, 1e-9);
    EXPECT_NEAR(back.strength, 50, 1e-9);
    EXPECT_EQ(ColorWheelGeometry::dragStartOffset(120, 0, radius).x, 0);
    for (double clockwise : {0.0, 45.0, 190.0, 350.0})
        EXPECT_NEAR(ColorWheelGeometry::hueAtClockwiseAngle(clockwise),
                    ColorWheelGeometry::reading(towards(-clockwise, 50), radius).hue, 1e-9)
            << clockwise;
}

class ColorWheelInteractionTest : public ::testing::Test {
protected:
    ColorWheelInteraction wheel{{[this](double h, double s) { changes.emplace_back(h, s); },
                                 [this](bool e) { editing.push_back(e); }, [this] { ++ticks; }, {}}};
    std::vector<std::pair<double, double>> changes;
    std::vector<bool> editing;
    int ticks = 0;
};

TEST_F(ColorWheelInteractionTest, TicksOnEveryEntryIntoTheCentreOnly) {
    wheel.setHue(257);
    wheel.setStrength(50);
    wheel.panBegan({0, 0}, 0, radius); // virtual position (31.8, 0)
    wheel.panChanged({-48, 0}, 0, radius); // 0.6 of 48 left: (3, 0), inside
    EXPECT_EQ(wheel.strength(), 0);
    EXPECT_NEAR(wheel.hue(), 257, 1e-9) << "the hue stays while snapped";
    wheel.panChanged({-49, 0}, 0, radius); // still inside
    EXPECT_EQ(ticks, 1);
    wheel.panChanged({-30, 0}, 0, radius); // out again: no tick on leaving
    EXPECT_EQ(ticks, 1);
    EXPECT_GT(wheel.strength(), 0);
    wheel.panChanged({-49, 0}, 0, radius);
    EXPECT_EQ(ticks, 2);
    wheel.panEnded();
    EXPECT_EQ(editing, (std::vector<bool>{true, false}));
    EXPECT_EQ(changes.front().second, 0);
}

TEST_F(ColorWheelInteractionTest, GainGrowsWithSpeedAndTheOffsetStaysOnTheWheel) {
    wheel.panBegan({0, 0}, 0, radius);
    wheel.panChanged({20, 0}, 100, radius);
    EXPECT_NEAR(wheel.dragOffset().x, 0.6 * 20, 1e-12);
    wheel.panBegan({0, 0}, 5000, radius);
    const double startX = wheel.dragOffset().x; // where the values just set read back
    wheel.panChanged({20, 0}, 5000, radius);
    EXPECT_NEAR(wheel.dragOffset().x - startX, 20, 1e-9);
    wheel.panChanged({500, 0}, 5000, radius);
    EXPECT_NEAR(std::hypot(wheel.dragOffset().x, wheel.dragOffset().y), radius, 1e-9);
    EXPECT_NEAR(wheel.strength(), 100, 1e-9);
}

TEST_F(ColorWheelInteractionTest, ResetReportsOneEditUnlessAlreadyCentred) {
    wheel.resetToCenter();
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(ticks, 0);
    wheel.setHue(40);
    wheel.resetToCenter();
    EXPECT_EQ(editing, (std::vector<bool>{true, false}));
    EXPECT_EQ(changes, (std::vector<std::pair<double, double>>{{0, 0}}));
    EXPECT_EQ(ticks, 1);
    EXPECT_TRUE(wheel.hasSnappedToCenter());
}

TEST_F(ColorWheelInteractionTest, AZeroSizedWheelKeepsItsValues) {
    wheel.setHue(10);
    wheel.setStrength(30);
    wheel.panBegan({0, 0}, 0, 0);
    wheel.panChanged({30, 30}, 0, 0);
    EXPECT_EQ(wheel.strength(), 30);
    EXPECT_TRUE(changes.empty());
}

TEST(ColorWheelControlViewTest, DragMovesThePuckAndDoubleClickResets) {
    test::kitApplication();
    test::KitClock clock;
    test::HapticsRecorder haptics;
    auto view = test::withHaptics(haptics, [&] { return std::make_unique<ColorWheelControlView>(nullptr, clock.scheduler); });
    view->resize(140, 140);
    view->show();
    std::vector<std::string> log;
    view->onChange = [&](double h, double s) { log.push_back("change " + std::to_string(int(h)) + " " + std::to_string(int(s))); };
    view->onEditingChanged = [&](bool e) { log.push_back(e ? "on" : "off"); };

    const QPoint centre(70, 70);
    QTest::mousePress(view.get(), Qt::LeftButton, Qt::NoModifier, centre);
    clock.clock->advance(200ms);
    QTest::mouseMove(view.get(), centre + QPoint(0, -5)); // the drag begins
    clock.clock->advance(200ms);
    QTest::mouseMove(view.get(), centre + QPoint(0, -55)); // slowly: 0.6 of 50 points up
    QTest::mouseRelease(view.get(), Qt::LeftButton, Qt::NoModifier, centre + QPoint(0, -55));
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log.front(), "on");
    EXPECT_EQ(log.back(), "off");
    EXPECT_NEAR(view->hue(), 347, 1e-9);
    EXPECT_NEAR(view->strength(), (30.0 / 60 - 0.06) / 0.94 * 100, 1e-9);
    EXPECT_NEAR(view->puckCenter().y(), 70 - view->strength() / 100 * 60, 1e-9);

    log.clear();
    QTest::mouseClick(view.get(), Qt::LeftButton, Qt::NoModifier, centre);
    clock.clock->advance(100ms);
    QTest::mouseClick(view.get(), Qt::LeftButton, Qt::NoModifier, centre);
    EXPECT_EQ(log, (std::vector<std::string>{"on", "change 0 0", "off"}));
    EXPECT_EQ(haptics.count(), 1u);
    EXPECT_EQ(view->puckCenter(), QPointF(70, 70));
}

TEST(ColorWheelControlViewTest, TakesTouchesOnlyNearItsCircle) {
    test::kitApplication();
    ColorWheelControlView view;
    view.resize(140, 140);
    EXPECT_TRUE(view.pointInside({70 + 75, 70})) << "5 points outside the circle";
    EXPECT_FALSE(view.pointInside({2, 2})) << "a corner of the square";
    view.setStrength(100);
    view.setHue(0);
    EXPECT_NEAR(view.puckColor().hsvSaturationF(), 0.55, 1e-4);
    view.setStrength(0);
    EXPECT_EQ(view.puckColor().hsvSaturationF(), 0.0f);
}

} // namespace
} // namespace tw
