#include "Features/TabBar/ProjectsTab/Filters/ImageFilter/View/BlurCenterOverlayView.h"
#include "Features/TabBar/ProjectsTab/Filters/ImageFilter/View/CropOverlayView.h"
#include "Features/TabBar/ProjectsTab/Filters/ImageFilter/View/CropZoomTransition.h"
#include "KitApplication.h"

#include <QGraphicsOpacityEffect>
#include <QMouseEvent>
#include <QTest>
#include <QVariantAnimation>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tw {
namespace {

class OverlayGestures : public ::testing::Test {
protected:
    void SetUp() override { test::kitApplication(); }
};

TEST_F(OverlayGestures, DraggingTheBlurCentreSnapsTicksOnceAndReportsTheEdit) {
    BlurCenterOverlayView overlay;
    overlay.resize(240, 120);
    overlay.isActive = true;
    overlay.mediaRect = {20, 10, 200, 100};
    overlay.center01 = {0.25, 0.5};
    overlay.show();
    overlay.updateLayers();
    std::vector<std::string> log;
    int ticks = 0;
    overlay.onEditingChanged = [&](bool editing) { log.push_back(editing ? "begin" : "end"); };
    overlay.onCenterChanged = [&](Point2D c) { log.push_back(std::to_string(c.x)); };
    overlay.onSelectionTick = [&] { ++ticks; };

    // A press 35 points away falls through.
    EXPECT_FALSE(overlay.pointInside({105, 60}));
    QTest::mousePress(&overlay, Qt::LeftButton, {}, QPoint(70, 60));
    QTest::mouseMove(&overlay, QPoint(115, 60)); // within 10 of the middle (120, 60): snapped
    QTest::mouseMove(&overlay, QPoint(150, 60)); // released without a tick
    QTest::mouseMove(&overlay, QPoint(118, 62)); // snapped again
    QTest::mouseRelease(&overlay, Qt::LeftButton, {}, QPoint(118, 62));
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(log, (std::vector<std::string>{"begin", "0.500000", "0.650000", "0.500000", "end"}));
    EXPECT_EQ(overlay.center01, (Point2D{0.5, 0.5}));
    EXPECT_FALSE(overlay.isDragging);

    // Inactive, the drawing stays as it was.
    const auto cross = overlay.crossPath();
    overlay.isActive = false;
    overlay.center01 = {0, 0};
    overlay.updateLayers();
    EXPECT_EQ(overlay.crossPath(), cross);
}

TEST_F(OverlayGestures, DoubleClickingTheCrossPutsTheCentreBackInTheMiddle) {
    BlurCenterOverlayView overlay;
    overlay.resize(240, 120);
    overlay.isActive = true;
    overlay.mediaRect = {20, 10, 200, 100};
    overlay.center01 = {0.1, 0.1};
    overlay.show();
    std::vector<std::string> log;
    overlay.onEditingChanged = [&](bool editing) { log.push_back(editing ? "begin" : "end"); };
    overlay.onCenterChanged = [&](Point2D c) { log.push_back(std::to_string(c.x)); };
    QTest::mouseDClick(&overlay, Qt::LeftButton, {}, QPoint(40, 20));
    EXPECT_EQ(log, (std::vector<std::string>{"begin", "0.500000", "end"}));
}

// The overlay covers the picture; a press away from the cross-hair goes, through
// the window as a real click does, to the picture beneath it.
TEST_F(OverlayGestures, PressesAwayFromTheBlurCrossReachThePictureBeneath) {
    struct Picture : QWidget {
        int presses = 0;
        void mousePressEvent(QMouseEvent*) override { ++presses; }
    };
    QWidget window;
    window.resize(240, 120);
    auto* picture = new Picture;
    picture->setParent(&window);
    picture->setGeometry(window.rect());
    auto* overlay = new BlurCenterOverlayView(&window);
    overlay->setGeometry(window.rect());
    overlay->isActive = true;
    overlay->mediaRect = {20, 10, 200, 100};
    overlay->center01 = {0.25, 0.5}; // the cross at (70, 60)
    overlay->clearRadius = 0.5;      // a 50-point ring when it shows
    overlay->show();
    overlay->updateLayers();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    int edits = 0;
    overlay->onEditingChanged = [&](bool editing) { edits += editing; };

    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, QPoint(180, 60));
    EXPECT_EQ(picture->presses, 1);
    EXPECT_EQ(window.childAt(QPoint(104, 60)), overlay) << "34 points from the cross is still the overlay's";
    EXPECT_EQ(window.childAt(QPoint(106, 60)), picture);

    QTest::mousePress(window.windowHandle(), Qt::LeftButton, {}, QPoint(75, 60));
    QTest::mouseMove(window.windowHandle(), QPoint(90, 60));
    QTest::mouseRelease(window.windowHandle(), Qt::LeftButton, {}, QPoint(90, 60));
    EXPECT_EQ(picture->presses, 1);
    EXPECT_EQ(edits, 1) << "a press by the cross drags the centre";
    EXPECT_EQ(window.childAt(QPoint(180, 60)), picture) << "the grab disk moved with the cross";
    EXPECT_EQ(window.childAt(QPoint(118, 60)), overlay);

    // While the ring shows the whole overlay is drawn, so it takes the presses too.
    overlay->showsRadius = true;
    overlay->updateLayers();
    EXPECT_EQ(window.childAt(QPoint(200, 100)), overlay);
    overlay->showsRadius = false;
    overlay->updateLayers();
    EXPECT_EQ(window.childAt(QPoint(200, 100)), picture);
}

TEST_F(OverlayGestures, DraggingACropCornerReportsEveryStepAndRedrawsOnlyOnChange) {
    CropOverlayView overlay;
    overlay.resize(440, 320);
    overlay.isActive = true;
    overlay.mediaRect = {20, 10, 400, 300};
    overlay.mediaSize = {400, 300};
    overlay.geometry = CropGeometry(overlay.crop, overlay.mediaSize);
    overlay.show();
    overlay.redraw();
    const int drawn = overlay.drawingUpdates();
    overlay.redraw();
    EXPECT_EQ(overlay.drawingUpdates(), drawn);

    std::vector<std::string> editing;
    std::vector<Rect2D> rects;
    overlay.onEditingChanged = [&](bool e) { editing.push_back(e ? "begin" : "end"); };
    overlay.onRectChanged = [&](Rect2D r) { rects.push_back(r); };
    // A release without a drag says nothing.
    QTest::mouseRelease(&overlay, Qt::LeftButton, {}, QPoint(200, 200));
    EXPECT_TRUE(editing.empty());

    QTest::mousePress(&overlay, Qt::LeftButton, {}, QPoint(420, 310)); // bottom-right corner
    EXPECT_TRUE(overlay.drawn()->isDragging);
    QTest::mouseMove(&overlay, QPoint(380, 280));
    QTest::mouseMove(&overlay, QPoint(340, 250));
    QTest::mouseRelease(&overlay, Qt::LeftButton, {}, QPoint(340, 250));
    EXPECT_EQ(editing, (std::vector<std::string>{"begin", "end"}));
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_NEAR(rects[1].width, 0.8, 1e-9);
    EXPECT_NEAR(rects[1].height, 0.8, 1e-9);
    EXPECT_EQ(overlay.crop.rect, rects[1]);
    EXPECT_FALSE(overlay.drawn()->isDragging);
    EXPECT_FALSE(overlay.reelGuides().isVisible());

    overlay.crop.aspect = CropAspect::reel;
    overlay.crop.showsGuides = true;
    overlay.redraw();
    EXPECT_TRUE(overlay.reelGuides().isVisible());
    EXPECT_EQ(overlay.reelGuides().geometry(), QRect(20, 10, 320, 240));

    overlay.isActive = false;
    overlay.redraw();
    EXPECT_FALSE(overlay.drawn());
    EXPECT_FALSE(overlay.reelGuides().isVisible());
}

TEST_F(OverlayGestures, TheZoomWaitsForASmoothFrameThenRunsToItsEndOnce) {
    QWidget container;
    QWidget surroundings(&container);
    QWidget boxLines(&container);
    double now = 10.0;
    CropZoomTransition transition(&container, &surroundings, &boxLines, false, QTransform::fromScale(2, 2),
                                  [&] { return now; });
    int completions = 0;
    transition.start([&] { ++completions; });
    transition.tick(10.0); // the first frame only records its time
    EXPECT_TRUE(transition.isWaiting());
    now = 10.01;
    transition.tick(10.01); // 10 ms later: the display runs smoothly
    EXPECT_FALSE(transition.isWaiting());
    ASSERT_TRUE(transition.zoomAnimation() && transition.boxLinesAnimation());
    transition.boxLinesAnimation()->setCurrentTime(transition.boxLinesAnimation()->duration());
    transition.zoomAnimation()->setCurrentTime(transition.zoomAnimation()->duration());
    EXPECT_FALSE(transition.isAnimating());
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(transition.zooming()->zoomTransform(), QTransform::fromScale(2, 2));
    EXPECT_DOUBLE_EQ(qobject_cast<QGraphicsOpacityEffect*>(surroundings.graphicsEffect())->opacity(), 0.0);
    EXPECT_DOUBLE_EQ(qobject_cast<QGraphicsOpacityEffect*>(boxLines.graphicsEffect())->opacity(), 0.0);

    // Kept box lines are never faded; a slow display starts after the wait.
    CropZoomTransition kept(&container, nullptr, &boxLines, true, QTransform(), [&] { return now; });
    kept.start();
    kept.tick(now);
    now += 0.2;
    kept.tick(now);
    EXPECT_TRUE(kept.isWaiting());
    now += 0.2;
    kept.tick(now);
    EXPECT_FALSE(kept.isWaiting());
    EXPECT_FALSE(kept.boxLinesAnimation());
    kept.zoomAnimation()->setCurrentTime(kept.zoomAnimation()->duration());
    EXPECT_FALSE(kept.isAnimating());
}

} // namespace
} // namespace tw
