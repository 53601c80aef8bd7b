#include "Features/TabBar/ProjectsTab/PanelView/View/Tools/MaskGestureController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace tw {
namespace {

using Points = std::vector<Point2D>;
constexpr float kPi = std::numbers::pi_v<float>;

// A 400 x 300 picture: one media height is 300 points on both axes.
MaskGestureController controller(MaskShape shape, Float2 halfSize = {0.2f, 0.15f}, float feather = 0.2f) {
    return MaskGestureController(MaskGeometry{{0.5f, 0.5f}, halfSize, 0.0f, shape}, feather, {400, 300});
}

double distance(Point2D a, Point2D b) { return std::hypot(a.x - b.x, a.y - b.y); }

TEST(MaskGestureController, HandlesSitOutsideTheCornersAndOnTheSides) {
    auto c = controller(MaskShape::rectangle);
    const auto handles = c.handlePositions();
    EXPECT_NEAR(handles.at(MaskHandle::rotate).x, 282, 1e-3);
    EXPECT_NEAR(handles.at(MaskHandle::rotate).y, 83, 1e-3);
    EXPECT_NEAR(handles.at(MaskHandle::feather).x, 118, 1e-3);
    EXPECT_NEAR(handles.at(MaskHandle::feather).y, 217, 1e-3);
    EXPECT_NEAR(handles.at(MaskHandle::resizeRight).x, 260, 1e-3);
    EXPECT_NEAR(handles.at(MaskHandle::resizeTop).y, 105, 1e-3);
    EXPECT_FALSE(handles.contains(MaskHandle::body));
    EXPECT_EQ(controller(MaskShape::linear).handlePositions().size(), 2u) << "a line has only rotate and feather";
}

TEST(MaskGestureController, HitTestingPrefersRotateThenFallsBackToTheBody) {
    auto radial = controller(MaskShape::radial, {0.02f, 0.02f});
    const auto h = radial.handlePositions();
    const Point2D between{(h.at(MaskHandle::rotate).x + h.at(MaskHandle::resizeRight).x) / 2,
                          (h.at(MaskHandle::rotate).y + h.at(MaskHandle::resizeRight).y) / 2};
    ASSERT_LE(distance(between, h.at(MaskHandle::resizeRight)), 24);
    EXPECT_EQ(radial.hitHandle(between), MaskHandle::rotate);

    auto rect = controller(MaskShape::rectangle);
    EXPECT_EQ(rect.hitHandle({200, 150}), MaskHandle::body);
    EXPECT_EQ(rect.hitHandle({390, 10}), std::nullopt);
    EXPECT_EQ(rect.beginGesture(Points{{390, 10}}), std::nullopt);
    EXPECT_TRUE(rect.isIdle()) << "a touch beside the mask is not the mask's";

    auto line = controller(MaskShape::linear);
    EXPECT_EQ(line.hitHandle({390, 290}), MaskHandle::body) << "a line takes a touch anywhere";
}

TEST(MaskGestureController, PinchingStaysWithinTheLimits) {
    auto c = controller(MaskShape::rectangle, {0.2f, 0.15f}, 0.3f);
    EXPECT_EQ(c.beginGesture(Points{{100, 150}, {300, 150}}), std::nullopt);
    EXPECT_TRUE(c.isTransforming());
    c.updateGesture(Points{{199, 150}, {201, 150}});
    EXPECT_FLOAT_EQ(c.geometry.halfSize[0], 0.02f);
    EXPECT_FLOAT_EQ(c.geometry.halfSize[1], 0.02f);
    EXPECT_NEAR(c.feather, 0.3f * 0.05f, 1e-6) << "the scale stops at 0.05";

    auto wide = controller(MaskShape::rectangle, {0.2f, 0.15f}, 0.3f);
    wide.beginGesture(Points{{199, 150}, {201, 150}});
    wide.updateGesture(Points{{0, 150}, {400, 150}});
    EXPECT_FLOAT_EQ(wide.geometry.halfSize[0], 4.0f);
    EXPECT_FLOAT_EQ(wide.geometry.halfSize[1], 3.0f) << "the scale stops at 20";
    EXPECT_FLOAT_EQ(wide.feather, 0.7f);
    EXPECT_EQ(wide.geometry.centre, (Float2{0.5f, 0.5f})) << "two fingers never move the mask";
}

TEST(MaskGestureController, TwoFingersTurnTheMaskAndLiftingOneFreezesIt) {
    auto c = controller(MaskShape::radial);
    c.beginGesture(Points{{150, 150}, {250, 150}});
    c.updateGesture(Points{{200, 100}, {200, 200}});
    EXPECT_NEAR(c.geometry.rotation, kPi / 2, 1e-5);
    const MaskGeometry held = c.geometry;
    c.updateGesture(Points{{10, 10}});
    EXPECT_EQ(c.geometry, held);
}

TEST(MaskGestureController, DraggingTheBodyStopsAQuarterBeyondThePicture) {
    auto c = controller(MaskShape::rectangle);
    EXPECT_EQ(c.beginGesture(Points{{200, 150}}), MaskHandle::body);
    c.updateGesture(Points{{240, 180}});
    EXPECT_NEAR(c.geometry.centre[0], 0.6f, 1e-6);
    EXPECT_NEAR(c.geometry.centre[1], 0.6f, 1e-6);
    c.updateGesture(Points{{5000, -5000}});
    EXPECT_EQ(c.geometry.centre, (Float2{1.25f, -0.25f}));
}

TEST(MaskGestureController, ResizeHandlesFollowTheFingerOnEitherSide) {
    auto c = controller(MaskShape::rectangle);
    EXPECT_EQ(c.beginGesture(Points{{260, 150}}), MaskHandle::resizeRight);
    c.updateGesture(Points{{100, 150}});
    EXPECT_NEAR(c.geometry.halfSize[0], 1.0f / 3.0f, 1e-5) << "the edge jumps to the finger's distance";
    c.updateGesture(Points{{200, 150}});
    EXPECT_FLOAT_EQ(c.geometry.halfSize[0], 0.02f);

    auto line = controller(MaskShape::linear);
    line.beginGesture(Points{{200, 150}});
    const MaskGeometry before = line.geometry;
    line.updateGesture(Points{{260, 150}});
    EXPECT_EQ(line.geometry.halfSize, before.halfSize);
}

TEST(MaskGestureController, RotatingByTheHandleHasNoJumpAtTheGrab) {
    auto c = controller(MaskShape::rectangle);
    const Point2D grab = c.handlePositions().at(MaskHandle::rotate);
    EXPECT_EQ(c.beginGesture(Points{grab}), MaskHandle::rotate);
    c.updateGesture(Points{grab});
    EXPECT_NEAR(c.geometry.rotation, 0, 1e-5);
    // A quarter turn of the finger around the centre (200, 150), clockwise on screen.
    const double dx = grab.x - 200, dy = grab.y - 150;
    c.updateGesture(Points{{200 - dy, 150 + dx}});
    EXPECT_NEAR(c.geometry.rotation, kPi / 2, 1e-4);
}

TEST(MaskGestureController, TheFeatherHandleWidensByTheDistanceDragged) {
    auto c = controller(MaskShape::rectangle, {0.2f, 0.15f}, 0.2f);
    const Point2D grab = c.handlePositions().at(MaskHandle::feather);
    EXPECT_EQ(c.beginGesture(Points{grab}), MaskHandle::feather);
    // 30 points outward along the handle's diagonal is 0.1 media heights.
    const double nx = -0.27333333, ny = 0.22333333, n = std::hypot(nx, ny);
    c.updateGesture(Points{{grab.x + 30 * nx / n, grab.y + 30 * ny / n}});
    EXPECT_NEAR(c.feather, 0.3f, 1e-4);
    c.updateGesture(Points{{grab.x + 900 * nx / n, grab.y + 900 * ny / n}});
    EXPECT_FLOAT_EQ(c.feather, 0.7f);
    c.updateGesture(Points{{grab.x - 900 * nx / n, grab.y - 900 * ny / n}});
    EXPECT_FLOAT_EQ(c.feather, 0.0f);
}

TEST(MaskGestureController, ASecondFingerTurnsAHandleDragIntoATransformWithoutAStep) {
    auto c = controller(MaskShape::rectangle);
    c.beginGesture(Points{{200, 150}});
    c.updateGesture(Points{{220, 150}});
    const MaskGeometry moved = c.geometry;
    c.updateGesture(Points{{220, 150}, {320, 150}});
    EXPECT_TRUE(c.isTransforming());
    EXPECT_EQ(c.geometry, moved);
    c.updateGesture(Points{{220, 150}, {420, 150}});
    EXPECT_NEAR(c.geometry.halfSize[0], 0.4f, 1e-5) << "scaled from the geometry when the second finger came";
    EXPECT_EQ(c.geometry.centre, moved.centre);
    c.endGesture();
    EXPECT_TRUE(c.isIdle());
}

TEST(MaskGestureController, HandlesOfAHugeMaskStayReachable) {
    auto c = controller(MaskShape::rectangle, {2.0f, 2.0f});
    c.visibleRect = Rect2D{0, 0, 400, 300};
    const auto h = c.handlePositions();
    for (MaskHandle handle : {MaskHandle::rotate, MaskHandle::feather}) {
        const Point2D p = h.at(handle);
        EXPECT_GE(p.x, 24 - 1e-6);
        EXPECT_LE(p.x, 376 + 1e-6);
        EXPECT_GE(p.y, 24 - 1e-6);
        EXPECT_LE(p.y, 276 + 1e-6);
    }
    EXPECT_NEAR(h.at(MaskHandle::resizeRight).x, 800, 1e-3) << "resize handles are not pulled in";

    auto away = controller(MaskShape::rectangle, {2.0f, 2.0f});
    away.geometry.centre = {3.0f, 0.5f};
    away.visibleRect = Rect2D{0, 0, 400, 300};
    const Point2D p = away.handlePositions().at(MaskHandle::rotate);
    EXPECT_EQ(p.x, 376) << "with the centre off screen the handle is clamped";
}

} // namespace
} // namespace tw
