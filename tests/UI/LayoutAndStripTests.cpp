/*
 * Checks the sizing rules of windows and the arithmetic and behaviour of an endlessly looping
 * strip. The window tests call plain functions with platform traits and sizes and compare the
 * results. The strip is tested twice: first its geometry as pure numbers, then the scroll view,
 * which should show the same wrapping and page rules while it drifts and while it is dragged.
 * Frames are advanced by hand, so the expected offsets are exact.
 */
#include "KitApplication.h"

#include "UI/LoopingScrollView.h"
#include "UI/LoopingStripGeometry.h"
#include "UI/WindowLayout.h"

#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

#include <vector>

namespace tw {
namespace {

TEST(WindowLayoutTest, LayoutClassFollowsIdiomAndSizeClasses) {
    using enum SizeClass;
    EXPECT_EQ(windowLayoutClass(false, regular, regular), WindowLayoutClass::phone);
    EXPECT_EQ(windowLayoutClass(true, regular, regular), WindowLayoutClass::tabletRegular);
    EXPECT_EQ(windowLayoutClass(true, compact, regular), WindowLayoutClass::tabletCompact);
    // Unknown size classes count as compact on a tablet, never as regular.
    EXPECT_EQ(windowLayoutClass(true, std::nullopt, std::nullopt), WindowLayoutClass::tabletCompact);
    EXPECT_EQ(windowLayoutClass(PlatformTraits::desktop(), QSize(1200, 800)), WindowLayoutClass::tabletRegular);
    EXPECT_EQ(windowLayoutClass(PlatformTraits::desktop(), QSize(500, 800)), WindowLayoutClass::tabletCompact);
    EXPECT_EQ(windowLayoutClass(PlatformTraits::classicPhone(), QSize(1200, 800)), WindowLayoutClass::phone);
}

TEST(WindowLayoutTest, ControlsOffsetCentresOnTheWindowControls) {
    const auto desktop = PlatformTraits::desktop();
    const auto tablet = WindowLayoutClass::tabletRegular;
    EXPECT_EQ(windowControlsOffset(desktop, tablet, 0, 12), 0);
    // Half the controls' height less the given centre: 40 / 2 - 12 = 8, and with 30 it is -10. A
    // height of 0 means no controls and gives 0, not -12.
    EXPECT_EQ(windowControlsOffset(desktop, tablet, 40, 12), 8);
    EXPECT_EQ(windowControlsOffset(desktop, tablet, 40, 30), -10);
    EXPECT_EQ(windowControlsOffset(desktop, WindowLayoutClass::phone, 40, 12), 0);
    EXPECT_EQ(windowControlsOffset(PlatformTraits::classicPhone(), tablet, 40, 12), 0);
    EXPECT_EQ(windowControlsHeight(desktop, tablet, 28), 28);
    EXPECT_EQ(windowControlsHeight(PlatformTraits::classicPhone(), tablet, 28), std::nullopt);
}

TEST(WindowLayoutTest, TabletWindowsAreKeptAtLeast460WideAnd550High) {
    test::kitApplication();
    QWidget low;
    low.setMinimumSize(320, 400);
    new MinimumWindowSize(&low, PlatformTraits::desktop());
    // Width and height are raised separately to the floor, so 320 by 400 becomes 460 by 550, while
    // the larger minimum below is left alone.
    EXPECT_EQ(low.minimumSize(), QSize(460, 550));
    QWidget high;
    high.setMinimumSize(500, 600);
    MinimumWindowSize::apply(&high, PlatformTraits::desktop());
    EXPECT_EQ(high.minimumSize(), QSize(500, 600));
    QWidget phone;
    phone.setMinimumSize(320, 400);
    MinimumWindowSize::apply(&phone, PlatformTraits::classicPhone());
    EXPECT_EQ(phone.minimumSize(), QSize(320, 400));
}

TEST(LoopingStripGeometryTest, RepeatsFillOneMoreWidth) {
    // The viewport width over the item width is rounded and one is added: 390 / 100 = 3.9, rounded
    // to 4, makes 5. An item width of 0 must not be divided by and yields 1.
    EXPECT_EQ((LoopingStripGeometry{100, 0, 4}.repeatingCount(390)), 5);
    EXPECT_EQ((LoopingStripGeometry{100, 0, 4}.repeatingCount(350)), 5) << "3.5 rounds away from zero";
    EXPECT_EQ((LoopingStripGeometry{0, 8, 4}.repeatingCount(390)), 1);
}

struct OffsetCase {
    double offset;
    // Empty when the offset needs no jump, which differs from a jump to the same place.
    std::optional<double> wrapped;
    int page;
};

TEST(LoopingStripGeometryTest, OffsetsWrapByOneCycleAndPagesStayInRange) {
    const LoopingStripGeometry strip{100, 10, 4}; // cycle 440
    // Pages are the offset over 110, rounded, modulo 4: 56 gives 1, and -60 rounds to -1 and so
    // becomes 3. An offset of exactly 440 is not wrapped, and 1000 goes back by one cycle to 560,
    // not all the way into range.
    const std::vector<OffsetCase> cases{
        {0, std::nullopt, 0},     {54, std::nullopt, 0}, {56, std::nullopt, 1},  {330, std::nullopt, 3},
        {440, std::nullopt, 0},   {445, 5, 0},           {-1, 439, 0},           {-60, 380, 3},
        {1000, 560, 1},           {-0.4, 439.6, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(strip.wrapped(c.offset), c.wrapped) << c.offset;
        EXPECT_EQ(strip.page(c.offset), c.page) << c.offset;
    }
    EXPECT_EQ((LoopingStripGeometry{100, 0, 0}.page(10)), std::nullopt);
    EXPECT_EQ((LoopingStripGeometry{0, 0, 3}.page(2)), 2) << "no width: pages of one point";
}

class LoopingScrollViewTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { test::kitApplication(); }
    static QWidget* cell(int index) {
        auto* label = new QLabel(QString::number(index));
        label->setFixedHeight(40);
        return label;
    }
};

TEST_F(LoopingScrollViewTest, DriftsReportsPagesAndHoldsWhileDragged) {
    std::vector<int> pages;
    LoopingScrollView strip(100, 0, 3, 30, [&](int page) { pages.push_back(page); }, cell);
    strip.resize(390, 60);
    strip.show();
    // Three items plus the repeats for a width of 390, which are 5 as in the geometry test. The
    // cycle is 3 * 100 = 300.
    EXPECT_EQ(strip.cellCount(), 3 + 5);
    EXPECT_TRUE(strip.isDrifting());

    for (int i = 0; i < 4; ++i) strip.advanceFrame(); // 120 points
    EXPECT_EQ(strip.contentOffset(), 120);
    // The offsets 30, 60, 90 and 120 round to pages 0, 1, 1 and 1; a page is reported when it
    // changes, not on each frame.
    EXPECT_EQ(pages, (std::vector<int>{0, 1}));

    strip.setContentOffset(-1); // dragged just before the start
    EXPECT_EQ(strip.contentOffset(), 299);
    // 299 / 100 rounds to 3, one past the last page, and modulo 3 that is page 0.
    EXPECT_EQ(strip.currentPage(), 0) << "never -1";

    QTest::mousePress(&strip, Qt::LeftButton, {}, QPoint(200, 30));
    EXPECT_TRUE(strip.isUserInteracting());
    EXPECT_FALSE(strip.isDrifting());
    // Moving the pointer 50 to the left scrolls 50 forward: 299 + 50 = 349, less the cycle of 300,
    // is 49.
    QTest::mouseMove(&strip, QPoint(150, 30));
    EXPECT_EQ(strip.contentOffset(), 49) << "299 + 50 passes the cycle and jumps back";
    QTest::mouseRelease(&strip, Qt::LeftButton, {}, QPoint(150, 30));
    EXPECT_TRUE(strip.isDrifting());
}

TEST_F(LoopingScrollViewTest, WithoutItemsThereAreNoCellsAndNoPages) {
    int reports = 0;
    LoopingScrollView strip(100, 0, 0, 30, [&](int) { ++reports; }, cell);
    strip.resize(390, 60);
    strip.show();
    strip.advanceFrame();
    EXPECT_EQ(strip.cellCount(), 0);
    EXPECT_EQ(reports, 0);
}

} // namespace
} // namespace tw
