#include "Features/TabBar/ProjectsTab/PanelView/View/CropRulerScale.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/CropRulerView.h"
#include "PanelViewTesting.h"

#include <gtest/gtest.h>

#include <chrono>

namespace tw {
namespace {

using namespace std::chrono_literals;

TEST(CropRulerScaleTest, PanMovesTheScaleWithTheFingerWithinTheLimit) {
    EXPECT_NEAR(CropRulerScale::valueForPan(10, 70, 45), 10 - 70.0 / 6, 1e-5);
    EXPECT_EQ(CropRulerScale::valueForPan(10, -1000, 45), 45);
    EXPECT_EQ(CropRulerScale::valueForPan(10, 1000, 45), -45);
    EXPECT_EQ(CropRulerScale::valueForPan(10, 6 * 9.7, 45), 0) << "0.3 degrees snaps to zero";
    EXPECT_NEAR(CropRulerScale::valueForPan(10, 6 * 9.6, 45), 0.4, 1e-5);
}

TEST(CropRulerScaleTest, TicksAtZeroAndAtEveryFifthDegree) {
    struct Case {
        float from, to;
        bool ticks;
    };
    const Case cases[] = {
        {4.9f, 5.0f, true},  {5.2f, 5.8f, false}, {-4.9f, -5.2f, true}, {1.2f, 0.8f, true},
        {0.8f, 0.0f, true},  {0.0f, 0.4f, true},  {2.1f, 3.4f, false},  {9.9f, 10.1f, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CropRulerScale::playsHaptic(c.from, c.to), c.ticks) << c.from << " -> " << c.to;
}

TEST(CropRulerScaleTest, TicksSpreadSixPointsPerDegreeAndFadeAtTheEnds) {
    const auto ticks = CropRulerScale::ticks(0, 45, 300);
    // x = 150 + 6 i: from i = -24 (x = 6) to 24 (x = 294); +-25 would sit at the edges.
    ASSERT_EQ(ticks.size(), 49u);
    EXPECT_EQ(ticks.front().degree, -24);
    const auto zero = std::find_if(ticks.begin(), ticks.end(), [](auto& t) { return t.degree == 0; });
    EXPECT_EQ(zero->x, 150);
    EXPECT_TRUE(zero->isMajor);
    EXPECT_EQ(zero->halfLength, 7);
    EXPECT_EQ(ticks.front().alpha, 6.0 / 40);
    const auto minor = std::find_if(ticks.begin(), ticks.end(), [](auto& t) { return t.degree == -21; });
    EXPECT_FALSE(minor->isMajor);
    EXPECT_EQ(minor->halfLength, 3.5);
    const auto slid = CropRulerScale::ticks(2.5f, 45, 300); // the scale slides under the mark
    EXPECT_EQ(slid.front().degree, -22);
    EXPECT_EQ(slid.front().x, 3);
}

TEST(CropRulerViewTest, DragReportsAnglesAndDoubleClickReturnsToZero) {
    test::kitApplication();
    test::KitClock clock;
    CropRulerView ruler(nullptr, clock.scheduler);
    ruler.resize(300, 44);
    ruler.show();
    std::vector<std::string> log;
    int ticks = 0;
    ruler.selectionChanged = [&] { ++ticks; };
    ruler.onEditingChanged = [&](bool e) { log.push_back(e ? "on" : "off"); };
    ruler.onValueChanged = [&](float v) { log.push_back(std::to_string(std::lround(v * 100))); };
    ruler.setValue(10);

    QTest::mousePress(&ruler, Qt::LeftButton, Qt::NoModifier, QPoint(100, 22));
    QTest::mouseMove(&ruler, QPoint(130, 22));
    EXPECT_TRUE(ruler.isTracking());
    QTest::mouseMove(&ruler, QPoint(170, 22));
    QTest::mouseRelease(&ruler, Qt::LeftButton, Qt::NoModifier, QPoint(170, 22));
    EXPECT_EQ(log, (std::vector<std::string>{"on", "500", "-167", "off"}));
    EXPECT_EQ(ticks, 1) << "on reaching 5; passing zero between two events is no arrival at zero";
    EXPECT_FALSE(ruler.isTracking());

    log.clear();
    QTest::mouseClick(&ruler, Qt::LeftButton, Qt::NoModifier, QPoint(150, 22));
    clock.clock->advance(100ms);
    QTest::mouseClick(&ruler, Qt::LeftButton, Qt::NoModifier, QPoint(150, 22));
    EXPECT_EQ(log, (std::vector<std::string>{"on", "0", "off"}));
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(ruler.value(), 0);

    log.clear();
    clock.clock->advance(1s);
    QTest::mouseClick(&ruler, Qt::LeftButton, Qt::NoModifier, QPoint(150, 22));
    clock.clock->advance(100ms);
    QTest::mouseClick(&ruler, Qt::LeftButton, Qt::NoModifier, QPoint(150, 22));
    EXPECT_TRUE(log.empty()) << "already at zero";
    EXPECT_EQ(ticks, 2);
}

} // namespace
} // namespace tw
