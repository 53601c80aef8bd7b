#include "Features/TabBar/ProjectsTab/Filters/ImageFilter/View/Screen/MaskOverlayView.h"
#include "PanelViewTesting.h"

#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tw {
namespace {

using Touch = MaskOverlayView::Touch;
using Strings = std::vector<std::string>;

// An overlay over a 300 x 200 media rectangle at (50, 40), its callbacks logged.
struct OverlayHarness {
    // The application comes before the widgets below.
    struct App {
        App() { test::kitApplication(); }
    } app;
    test::KitClock clock;
    test::HapticsRecorder haptics;
    QWidget window;
    MaskOverlayView* overlay = nullptr;
    Strings calls;
    std::vector<std::vector<Float2>> strokes;
    std::vector<float> aspects;
    std::vector<MaskGeometry> geometries;

    OverlayHarness() {
        window.resize(400, 300);
        overlay = test::withHaptics(haptics, [&] { return new MaskOverlayView(&window, clock.scheduler); });
        overlay->setGeometry(window.rect());
        overlay->mediaRect = QRectF(50, 40, 300, 200);
        overlay->onGeometryChanged = [this](UUID, MaskGeometry g, float) {
            calls.push_back("geometry");
            geometries.push_back(g);
        };
        overlay->onStrokeDrawn = [this](std::vector<Float2> points, float aspect) {
            calls.push_back("stroke");
            strokes.push_back(std::move(points));
            aspects.push_back(aspect);
        };
        overlay->onEditingChanged = [this](bool e) { calls.push_back(e ? "editing" : "done"); };
        overlay->onPeekChanged = [this](bool p) { calls.push_back(p ? "peek" : "unpeek"); };
        overlay->show();
        window.show();
    }

    // A rectangle centred in the media, 0.2 x 0.2 media heights half size.
    void shapeMask(bool enabled = true) {
        Mask mask(MaskShape::rectangle);
        MaskGeometry geometry{{0.5f, 0.5f}, {0.2f, 0.2f}, 0, MaskShape::rectangle};
        mask.source = geometry;
        mask.isEnabled = enabled;
        overlay->activeMask = mask;
        overlay->controller.emplace(geometry, mask.feather, Size2D{300, 200});
    }
    void brushMask(BrushStrokes strokes = {}) {
        Mask mask = Mask::newBrush();
        mask.source = std::move(strokes);
        overlay->activeMask = mask;
        overlay->controller.reset();
        overlay->isPainting = true;
    }
    // View point of a media point.
    static QPointF at(double x, double y) { return {50 + x, 40 + y}; }
    QPointF handle(MaskHandle h) const {
        const Point2D p = overlay->controller->handlePositions().at(h);
        return at(p.x, p.y);
    }
    void paint() { overlay->grab(); }
};

TEST(MaskOverlayView, ADisabledMaskIgnoresTouchesAndNeverPeeks) {
    OverlayHarness h;
    h.shapeMask(false);
    QTest::mousePress(h.overlay, Qt::LeftButton, Qt::NoModifier, h.at(150, 100).toPoint());
    h.clock.advance(std::chrono::milliseconds(400));
    QTest::mouseRelease(h.overlay, Qt::LeftButton, Qt::NoModifier, h.at(150, 100).toPoint());
    EXPECT_TRUE(h.calls.empty());
    EXPECT_EQ(h.haptics.count(), 0u);
}

TEST(MaskOverlayView, HandlesGiveFeedbackTheBodyDoesNotAndMissesAreSilent) {
    OverlayHarness h;
    h.shapeMask();
    // A resize handle: feedback, an edit, geometry on every move and at the end.
    const QPointF right = h.handle(MaskHandle::resizeRight);
    h.overlay->touchesBegan({{1, right}});
    h.overlay->touchesMoved({{1, right + QPointF(20, 0)}});
    h.overlay->touchesEnded({{1, right + QPointF(20, 0)}});
    EXPECT_EQ(h.calls, (Strings{"editing", "geometry", "geometry", "done"}));
    EXPECT_EQ(h.haptics.count(), 1u);
    EXPECT_GT(h.geometries.back().halfSize[0], 0.2f);
    // The body: an edit without feedback.
    h.calls.clear();
    h.overlay->touchesBegan({{2, h.at(150, 100)}});
    h.overlay->touchesEnded({{2, h.at(150, 100)}});
    EXPECT_EQ(h.calls, (Strings{"editing", "geometry", "done"}));
    EXPECT_EQ(h.haptics.count(), 1u);
    // Outside the shape and its handles: nothing at all.
    h.calls.clear();
    h.overlay->touchesBegan({{3, h.at(5, 5)}});
    h.overlay->touchesMoved({{3, h.at(9, 9)}});
    h.overlay->touchesEnded({{3, h.at(9, 9)}});
    EXPECT_TRUE(h.calls.empty());
}

TEST(MaskOverlayView, TwoFingersTransformAndOneLiftedFingerHoldsStill) {
    OverlayHarness h;
    h.shapeMask();
    // Both fingers outside the shape still start a two-finger edit.
    h.overlay->touchesBegan({{1, h.at(10, 10)}, {2, h.at(290, 190)}});
    EXPECT_EQ(h.calls, (Strings{"editing"}));
    h.overlay->touchesMoved({{2, h.at(280, 180)}});
    ASSERT_EQ(h.geometries.size(), 1u);
    h.overlay->touchesEnded({{2, h.at(280, 180)}});
    const MaskGeometry afterLift = h.overlay->controller->geometry;
    h.overlay->touchesMoved({{1, h.at(40, 40)}});
    EXPECT_EQ(h.overlay->controller->geometry, afterLift);
    h.overlay->touchesEnded({{1, h.at(40, 40)}});
    EXPECT_EQ(h.calls.back(), "done");
    EXPECT_TRUE(h.overlay->controller->isIdle());
}

TEST(MaskOverlayView, AStrokeIsReportedInMediaFractionsWithTheMediaAspect) {
    OverlayHarness h;
    h.brushMask();
    QTest::mousePress(h.overlay, Qt::LeftButton, Qt::NoModifier, h.at(30, 20).toPoint());
    QTest::mouseMove(h.overlay, h.at(150, 100).toPoint());
    QTest::mouseRelease(h.overlay, Qt::LeftButton, Qt::NoModifier, h.at(150, 100).toPoint());
    EXPECT_EQ(h.calls, (Strings{"editing", "stroke", "done"}));
    ASSERT_EQ(h.strokes.size(), 1u);
    ASSERT_EQ(h.strokes[0].size(), 2u);
    EXPECT_FLOAT_EQ(h.strokes[0][0][0], 0.1f);
    EXPECT_FLOAT_EQ(h.strokes[0][0][1], 0.1f);
    EXPECT_FLOAT_EQ(h.strokes[0][1][0], 0.5f);
    EXPECT_FLOAT_EQ(h.aspects[0], 1.5f);
    EXPECT_TRUE(h.overlay->stroke.empty());
}

TEST(MaskOverlayView, HoldingStillPeeksAndDropsTheStrokeItInterrupted) {
    OverlayHarness h;
    h.brushMask();
    QTest::mousePress(h.overlay, Qt::LeftButton, Qt::NoModifier, h.at(30, 20).toPoint());
    h.clock.advance(std::chrono::milliseconds(MaskOverlayView::peekMilliseconds + 5));
    QTest::mouseRelease(h.overlay, Qt::LeftButton, Qt::NoModifier, h.at(30, 20).toPoint());
    EXPECT_EQ(h.calls, (Strings{"editing", "peek", "done", "unpeek"}));
    EXPECT_TRUE(h.strokes.empty());
    // Moving away in time stops the press from becoming a peek.
    h.calls.clear();
    QTest::mousePress(h.overlay, Qt::LeftButton, Qt::NoModifier, h.at(30, 20).toPoint());
    QTest::mouseMove(h.overlay, h.at(90, 20).toPoint());
    h.clock.advance(std::chrono::milliseconds(MaskOverlayView::peekMilliseconds + 5));
    QTest::mouseRelease(h.overlay, Qt::LeftButton, Qt::NoModifier, h.at(90, 20).toPoint());
    EXPECT_EQ(h.calls, (Strings{"editing", "stroke", "done"}));
}

TEST(MaskOverlayView, BrushTintFollowsStrokesInversionAndSize) {
    OverlayHarness h;
    BrushStroke line{{{0.2f, 0.5f}, {1.3f, 0.5f}}, 0.1f, false};
    h.brushMask({line});
    h.paint();
    ASSERT_TRUE(h.overlay->lastTint());
    const QImage& tint = *h.overlay->lastTint();
    EXPECT_GT(qGray(tint.pixel(tint.width() / 2, tint.height() / 2)), 200);
    EXPECT_EQ(qGray(tint.pixel(tint.width() / 2, 2)), 0);
    EXPECT_EQ(h.overlay->committedRasterBuilds(), 1);
    // The same mask and size reuse the raster; a new feather rebuilds it.
    h.paint();
    EXPECT_EQ(h.overlay->committedRasterBuilds(), 1);
    h.overlay->activeMask->feather = 0.3f;
    h.paint();
    EXPECT_EQ(h.overlay->committedRasterBuilds(), 2);
    // An inverted mask without strokes tints nothing; a sliver of a media rectangle neither.
    h.brushMask();
    h.overlay->activeMask->invert = true;
    h.paint();
    EXPECT_FALSE(h.overlay->lastTint());
    h.brushMask({line});
    h.overlay->mediaRect = QRectF(50, 40, 300, 1);
    h.paint();
    EXPECT_FALSE(h.overlay->lastTint());
}

TEST(MaskOverlayView, HiddenOverlayStillEditsAndOccludedCapsulesStayClear) {
    OverlayHarness h;
    h.brushMask({BrushStroke{{{0.0f, 0.0f}, {1.5f, 1.0f}}, 2.0f, false}});
    h.overlay->mediaRect = QRectF(0, 0, 400, 300);
    h.overlay->occludedRects = {QRectF(100, 100, 80, 40)};
    QImage shown(400, 300, QImage::Format_ARGB32_Premultiplied);
    shown.fill(Qt::transparent);
    h.overlay->render(&shown, QPoint(), QRegion(), QWidget::DrawChildren);
    EXPECT_EQ(qAlpha(shown.pixel(140, 120)), 0);
    EXPECT_GT(qRed(shown.pixel(20, 20)), 0);
    h.overlay->overlayVisible = false;
    h.paint();
    EXPECT_FALSE(h.overlay->lastTint());
    h.overlay->touchesBegan({{1, QPointF(10, 10)}});
    h.overlay->touchesEnded({{1, QPointF(10, 10)}});
    EXPECT_EQ(h.calls, (Strings{"editing", "stroke", "done"}));
}

} // namespace
} // namespace tw
