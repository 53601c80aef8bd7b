#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/View/TrimBarView.h"

#include "KitApplication.h"
#include "KitClock.h"

#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tw::test {
namespace {

// A 226-point bar (200 of tiles) over a 10 s clip, with an owner that keeps
// at least a second between the handles, as the panel does.
struct ApplicationFirst {
    ApplicationFirst() { kitApplication(); }
};

struct BarFixture : ApplicationFirst {
    KitClock kit;
    TrimBarView bar{nullptr, kit.scheduler};
    std::vector<std::string> log;
    int ticks = 0;
    std::vector<TrimWindow> windows;

    explicit BarFixture(double duration = 10) {
        bar.resize(226 + 2 * TrimBarView::touchSlack, 44);
        bar.model = {.duration = duration, .keptStart = 0, .keptEnd = duration, .playhead = 2};
        bar.onDragChanged = [this](std::optional<TrimDragTarget> t) {
            log.push_back(t ? "drag " + std::to_string(static_cast<int>(*t)) : "drag none");
        };
        bar.onHandleMoved = [this](TrimDragTarget target, double t) {
            log.push_back("handle");
            if (target == TrimDragTarget::start) bar.model.keptStart = std::clamp(t, 0.0, bar.model.keptEnd - 1);
            else bar.model.keptEnd = std::clamp(t, bar.model.keptStart + 1, bar.model.duration);
        };
        bar.onPlayheadMoved = [this](double t) { log.push_back("playhead " + std::to_string(t)); };
        bar.onHandleNudged = [this](TrimDragTarget t, bool forward) {
            log.push_back("nudge " + std::to_string(static_cast<int>(t)) + (forward ? "+" : "-"));
        };
        bar.onWindowChanged = [this](TrimWindow w) { windows.push_back(w); };
        bar.onSelectionFeedback = [this] { ++ticks; };
        bar.refresh();
    }

    // Bar coordinates: the widget reaches the touch slack beyond the bar.
    static QPoint at(double x) { return QPoint(static_cast<int>(x) + TrimBarView::touchSlack, 22); }
    void press(double x) { QTest::mousePress(&bar, Qt::LeftButton, {}, at(x)); }
    void move(double x) { QTest::mouseMove(&bar, at(x)); }
    void release(double x) { QTest::mouseRelease(&bar, Qt::LeftButton, {}, at(x)); }
};

const std::string kStart = "drag 0", kEnd = "drag 1", kPlayhead = "drag 2";

TEST(TrimBarView, DraggingAHandleIntoTheOtherTicksOnceAtTheLimit) {
    BarFixture f;
    f.press(-18); // outside the bar, next to the start handle
    EXPECT_EQ(f.bar.dragTarget(), TrimDragTarget::start);
    f.move(150); // 7 s wanted, held at 9 s: not clamped
    f.move(200); // 9.5 s wanted, held at 9 s
    f.move(210);
    f.release(210);
    EXPECT_EQ(f.log, (std::vector<std::string>{kStart, "handle", "handle", "handle", "handle", "drag none"}));
    EXPECT_EQ(f.ticks, 1);
    EXPECT_DOUBLE_EQ(f.bar.model.keptStart, 9);
    EXPECT_FALSE(f.bar.dragTarget());
}

TEST(TrimBarView, APlayheadTouchScrubsOnlyOnceItHasTravelled) {
    BarFixture f;
    f.press(100);
    f.move(104);
    f.release(104);
    EXPECT_TRUE(f.log.empty()) << "a tap reports nothing";
    f.press(100);
    f.move(105);
    f.release(113);
    ASSERT_EQ(f.log.size(), 4u);
    EXPECT_EQ(f.log.front(), kPlayhead);
    EXPECT_EQ(f.log[2], "playhead " + std::to_string(5.0));
    EXPECT_EQ(f.log.back(), "drag none");
}

TEST(TrimBarView, HoldingAHandleZoomsALongClipAroundIt) {
    BarFixture f;
    f.bar.model.keptEnd = 6;
    f.press(133); // the end handle's inner edge at 6 s
    f.kit.advance(std::chrono::milliseconds(599));
    EXPECT_FALSE(f.bar.isZoomed());
    f.kit.advance(std::chrono::milliseconds(1));
    ASSERT_TRUE(f.bar.isZoomed());
    EXPECT_DOUBLE_EQ(f.bar.timeWindow().upper - f.bar.timeWindow().lower, 3);
    EXPECT_DOUBLE_EQ(f.bar.geometry().x(6), 133) << "the handle stays where it was";
    f.release(133);
    EXPECT_FALSE(f.bar.isZoomed());
    ASSERT_EQ(f.windows.size(), 2u);
    EXPECT_EQ(f.windows.back(), (TrimWindow{0, 10}));
}

TEST(TrimBarView, ShortClipsAndSmallMovesDoNotZoom) {
    BarFixture shortClip(4);
    shortClip.press(213);
    shortClip.kit.advance(std::chrono::seconds(1));
    EXPECT_FALSE(shortClip.bar.isZoomed());
    shortClip.release(213);

    BarFixture f;
    f.press(213);
    f.kit.advance(std::chrono::milliseconds(400));
    QTest::mouseMove(&f.bar, BarFixture::at(213)); // no travel: the hold goes on
    f.kit.advance(std::chrono::milliseconds(200));
    EXPECT_TRUE(f.bar.isZoomed());
    f.release(213);
}

TEST(TrimBarView, AccessibilityNudgesAndReadsTheTimes) {
    BarFixture f;
    f.bar.accessibilityAdjust(TrimDragTarget::playhead, true);
    f.bar.accessibilityAdjust(TrimDragTarget::start, true);
    f.bar.accessibilityAdjust(TrimDragTarget::end, false);
    EXPECT_EQ(f.log, (std::vector<std::string>{"playhead " + std::to_string(2.1), "nudge 0+", "nudge 1-"}));
    EXPECT_EQ(f.bar.accessibilityValue(TrimDragTarget::end), "00:10.00");
}

TEST(TrimBarView, ATrimmedClipIsFramedAndDimmedOutsideTheKeptRange) {
    BarFixture f;
    f.bar.prepareTileViews();
    ASSERT_EQ(f.bar.tiles().size(), 3u);
    QImage white(16, 9, QImage::Format_ARGB32);
    white.fill(Qt::white);
    for (int i = 0; i < 3; ++i) f.bar.setTile(white, i);
    const auto grabbed = [&] { return f.bar.grab().toImage(); };
    const QImage untrimmed = grabbed();
    f.bar.model.keptStart = 2;
    f.bar.model.keptEnd = 8;
    f.bar.refresh();
    const QImage trimmed = grabbed();
    const int slack = TrimBarView::touchSlack;
    const QPoint outside(slack + 20, 30), inside(slack + 120, 30), startHandle(slack + 50, 10);
    EXPECT_GT(qGray(untrimmed.pixel(outside)), 200);
    EXPECT_LT(qGray(trimmed.pixel(outside)), 120) << "dimmed";
    EXPECT_GT(qGray(trimmed.pixel(inside)), 200);
    EXPECT_LT(qGray(untrimmed.pixel(slack + 6, 4)), 140) << "idle handles";
    EXPECT_GT(qGray(trimmed.pixel(startHandle)), 240) << "white handles while trimmed";
}

} // namespace
} // namespace tw::test
