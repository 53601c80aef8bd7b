#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/View/TrimBarGeometry.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

TEST(TrimBarGeometry, TimesMapOntoTheAreaBetweenTheHandles) {
    const TrimBarGeometry g(226, TrimWindow{0, 10});
    EXPECT_DOUBLE_EQ(g.tileAreaWidth(), 200);
    EXPECT_DOUBLE_EQ(g.x(0), 13);
    EXPECT_DOUBLE_EQ(g.x(5), 113);
    EXPECT_DOUBLE_EQ(g.time(113, 0), 5);
    EXPECT_DOUBLE_EQ(g.time(123, 10), 5) << "the grab offset keeps the handle where it was taken";
    EXPECT_DOUBLE_EQ(g.time(0, 0), -0.65) << "drag times are left for the owner to clamp";
    EXPECT_DOUBLE_EQ(TrimBarGeometry(10, TrimWindow{0, 10}).tileAreaWidth(), 0);
    EXPECT_EQ(TrimWindow::wholeClip(0), (TrimWindow{0, 0.001}));
}

TEST(TrimBarGeometry, TouchesGrabTheNearerHandleElseThePlayhead) {
    const TrimBarGeometry g(226, TrimWindow{0, 10});
    const TrimBarModel untrimmed{.duration = 10, .keptStart = 0, .keptEnd = 10};
    EXPECT_EQ(g.grab(-20, untrimmed), TrimDragTarget::start) << "20 points outside the bar";
    EXPECT_EQ(g.grab(27, untrimmed), TrimDragTarget::start);
    EXPECT_EQ(g.grab(28, untrimmed), TrimDragTarget::playhead);
    EXPECT_EQ(g.grab(199, untrimmed), TrimDragTarget::end);
    EXPECT_EQ(g.grab(248, untrimmed), TrimDragTarget::end);
    EXPECT_EQ(g.grab(110, untrimmed), TrimDragTarget::playhead);
    // Handles 10 points apart: centres at 96.5 and 119.5, the middle is a tie.
    const TrimBarModel close{.duration = 10, .keptStart = 4.5, .keptEnd = 5};
    EXPECT_EQ(g.grab(108, close), TrimDragTarget::start);
    EXPECT_EQ(g.grab(108.5, close), TrimDragTarget::end);
}

TEST(TrimBarGeometry, TileCountFollowsTheTileShape) {
    struct Case {
        double aspect;
        int count;
    };
    const TrimBarGeometry g(361, TrimWindow{});
    for (const Case c : {Case{16.0 / 9.0, 5}, Case{9.0 / 16.0, 15}, Case{0.3, 17}, Case{10, 3}}) {
        SCOPED_TRACE(c.aspect);
        EXPECT_EQ(g.tileCount(c.aspect), c.count);
    }
    EXPECT_EQ(TrimBarGeometry(20, TrimWindow{}).tileCount(1), 0);
    EXPECT_EQ(TrimBarGeometry(30, TrimWindow{}).tileCount(16.0 / 9.0), 1);
    EXPECT_EQ(g.tilePixelSize(16.0 / 9.0, 2), (MediaSize{134, 78}));
}

TEST(TrimBarGeometry, TheZoomWindowKeepsTheHandleUnderTheFingerInsideTheClip) {
    const TrimBarGeometry g(226, TrimWindow{0, 10});
    const TrimWindow middle = g.zoomWindow(5, g.x(5), 10);
    EXPECT_DOUBLE_EQ(middle.lower, 3.5);
    EXPECT_DOUBLE_EQ(middle.upper, 6.5);
    EXPECT_DOUBLE_EQ(TrimBarGeometry(226, middle).x(5), g.x(5));
    EXPECT_EQ(g.zoomWindow(0.5, 113, 10), (TrimWindow{0, 3}));
    EXPECT_EQ(g.zoomWindow(9.8, 113, 10), (TrimWindow{7, 10}));
}

TEST(TrimBarGeometry, TheClampTickFiresOnceWhileTheGapStaysOpen) {
    ClampFeedback feedback;
    EXPECT_FALSE(feedback.update(3.01, 3.0));
    EXPECT_TRUE(feedback.update(3.1, 3.0));
    EXPECT_FALSE(feedback.update(3.5, 3.0));
    EXPECT_FALSE(feedback.update(3.0, 3.0));
    EXPECT_TRUE(feedback.update(2.9, 3.0));
}

TEST(TrimBarGeometry, TrimTimesReadAsMinutesAndHundredths) {
    EXPECT_EQ(formatTrimTime(65.3), "01:05.30");
    EXPECT_EQ(formatTrimTime(-2), "00:00.00");
    EXPECT_EQ(formatTrimTime(9.999), "00:10.00");
    EXPECT_EQ(formatTrimTime(600), "10:00.00");
    const TrimBarModel outside{.duration = 10, .keptStart = 2, .keptEnd = 6, .playhead = 8};
    EXPECT_EQ(outside.shownPlayhead(), 6);
}

} // namespace
} // namespace tw
