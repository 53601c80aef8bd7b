#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/View/FullscreenDragGate.h"
#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/View/MaskYieldingControlsView.h"
#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/View/PlayerSliderMath.h"
#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/View/PlayerSliderView.h"
#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/View/VideoPlayerView.h"

#include "KitApplication.h"

#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace tw::test {
namespace {

TEST(PlayerSliderMath, TouchesAndValuesStayOnTheTrack) {
    EXPECT_DOUBLE_EQ(sliderFraction(50, 200), 0.25);
    EXPECT_DOUBLE_EQ(sliderFraction(-10, 200), 0);
    EXPECT_DOUBLE_EQ(sliderFraction(300, 200), 1);
    EXPECT_DOUBLE_EQ(sliderFraction(0, 0), 1) << "no width: the end";
    EXPECT_DOUBLE_EQ(sliderFraction(-5, 0), 0);
    EXPECT_DOUBLE_EQ(sliderProgressWidth(12, 10, 200), 200);
    EXPECT_DOUBLE_EQ(sliderProgressWidth(-1, 10, 200), 0);
    EXPECT_DOUBLE_EQ(sliderProgressWidth(5, 10, 200), 100);
}

TEST(PlayerSliderView, ATapReportsEditingAroundTheValueAndADragFollowsTheFinger) {
    kitApplication();
    PlayerSliderView slider;
    slider.resize(200, 20);
    slider.maxValue = 8;
    std::vector<std::string> log;
    slider.onEditingChanged = [&](bool on) { log.push_back(on ? "begin" : "end"); };
    slider.onValueChanged = [&](double v) { log.push_back(std::to_string(v)); };
    QTest::mouseClick(&slider, Qt::LeftButton, {}, QPoint(50, 10));
    EXPECT_EQ(log, (std::vector<std::string>{"begin", std::to_string(2.0), "end"}));
    EXPECT_DOUBLE_EQ(slider.progressWidth(), 50);

    log.clear();
    QTest::mousePress(&slider, Qt::LeftButton, {}, QPoint(50, 10));
    QTest::mouseMove(&slider, QPoint(100, 10));
    QTest::mouseMove(&slider, QPoint(250, 10));
    QTest::mouseRelease(&slider, Qt::LeftButton, {}, QPoint(250, 10));
    EXPECT_EQ(log, (std::vector<std::string>{"begin", std::to_string(4.0), std::to_string(8.0), "end"}));

    slider.maxValue = 0;
    slider.setValue(1);
    EXPECT_DOUBLE_EQ(slider.progressWidth(), 200) << "no maximum leaves the progress where it was";
}

TEST(FullscreenDragGate, ZoomedContentLetsTheDragStartOnlyFromItsEdge) {
    const VideoScrollMetrics flat{.contentWidth = 400, .contentHeight = 300, .boundsWidth = 400, .boundsHeight = 300};
    EXPECT_TRUE(shouldBeginFullscreenDrag(1, flat, 50, 0));
    EXPECT_FALSE(shouldBeginFullscreenDrag(2, flat, 0, 50));
    VideoScrollMetrics zoomed{.contentWidth = 800, .contentHeight = 600, .boundsWidth = 400, .boundsHeight = 300};
    EXPECT_TRUE(shouldBeginFullscreenDrag(1, zoomed, 0, 40)) << "at the top, dragging down";
    EXPECT_FALSE(shouldBeginFullscreenDrag(1, zoomed, 0, -40));
    EXPECT_FALSE(shouldBeginFullscreenDrag(1, zoomed, 40, 40)) << "not vertical";
    zoomed.offsetY = 296;
    EXPECT_TRUE(shouldBeginFullscreenDrag(1, zoomed, 0, -40)) << "near the bottom, dragging up";
    EXPECT_FALSE(shouldBeginFullscreenDrag(1, zoomed, 0, 40));
    EXPECT_FALSE(shouldBeginFullscreenDrag(1, zoomed, 0, 0));
}

TEST(MaskYieldingControlsView, EmptySpaceAndYieldingViewsLetTouchesThrough) {
    kitApplication();
    MaskYieldingControlsView row;
    row.resize(300, 40);
    auto* button = new QPushButton(&row);
    button->setGeometry(0, 0, 40, 40);
    auto* spacer = new QWidget(&row);
    spacer->setGeometry(100, 0, 100, 40);
    row.show();
    EXPECT_EQ(row.hitTest({250, 20}), &row);
    row.setYieldsToMask(true);
    row.setYieldingViews({spacer});
    EXPECT_EQ(row.hitTest({20, 20}), button);
    EXPECT_EQ(row.hitTest({150, 20}), nullptr);
    EXPECT_EQ(row.hitTest({250, 20}), nullptr);
    EXPECT_TRUE(row.mask().contains(QPoint(20, 20)));
    EXPECT_FALSE(row.mask().contains(QPoint(150, 20)));
    row.setYieldsToMask(false);
    EXPECT_EQ(row.hitTest({150, 20}), spacer);
}

TEST(VideoPlayerView, FramesAreFittedOnBlack) {
    kitApplication();
    VideoPlayerView view;
    view.resize(200, 100);
    QImage frame(100, 100, QImage::Format_RGB32);
    frame.fill(Qt::white);
    view.setFrame(frame);
    const QImage shown = view.grab().toImage();
    EXPECT_EQ(qGray(shown.pixel(100, 50)), 255);
    EXPECT_EQ(qGray(shown.pixel(10, 50)), 0) << "pillarboxed";
    view.clear();
    EXPECT_EQ(qGray(view.grab().toImage().pixel(100, 50)), 0);
}

} // namespace
} // namespace tw::test
