#include "Features/TabBar/ProjectsTab/Filters/ImageFilter/View/BlurCenterGeometry.h"
#include "Features/TabBar/ProjectsTab/Filters/ImageFilter/View/CropOverlayGeometry.h"
#include "Features/TabBar/ProjectsTab/Filters/ImageFilter/View/CropZoomTiming.h"

#include <gtest/gtest.h>

#include <array>

namespace tw {
namespace {

using crop_overlay::Handle;

constexpr Rect2D kMedia{20, 10, 200, 100};

TEST(BlurCenterGeometry, TheCrossSitsOnTheCentreWithAGapInTheMiddle) {
    const Point2D c = blur_center::crossPosition(kMedia, {0.25, 0.5});
    EXPECT_EQ(c, (Point2D{70, 60}));
    const auto arms = blur_center::crossSegments(c);
    EXPECT_EQ(arms[0], (blur_center::Segment{{70, 56}, {70, 49}}));
    EXPECT_EQ(arms[3], (blur_center::Segment{{74, 60}, {81, 60}}));
}

TEST(BlurCenterGeometry, TheRingShowsOnlyAbove15PointsWhileDraggingOrAsked) {
    struct Case {
        double clear;
        bool dragging, asked;
        std::optional<double> radius;
    };
    for (const Case c : {Case{0.15, true, false, std::nullopt}, Case{0.151, true, false, 15.1},
                         Case{0.5, false, false, std::nullopt}, Case{0.5, false, true, 50.0}}) {
        const auto r = blur_center::ringRadius(c.clear, kMedia, c.dragging, c.asked);
        ASSERT_EQ(r.has_value(), c.radius.has_value()) << c.clear;
        if (r) {
            EXPECT_NEAR(*r, *c.radius, 1e-9);
        }
    }
}

TEST(BlurCenterGeometry, GrabDistanceIsInclusiveAndPanStepsClampAndSnap) {
    EXPECT_TRUE(blur_center::grabs({134, 60}, {100, 60}));
    EXPECT_FALSE(blur_center::grabs({135, 60}, {100, 60}));
    struct Case {
        Point2D touch;
        Point2D expected;
        bool snapped;
    };
    for (const Case c : {Case{{400, -50}, {220, 10}, false}, Case{{126, 62}, {120, 60}, true},
                         Case{{131, 60}, {131, 60}, false}}) {
        const auto step = blur_center::panTarget(c.touch, {0, 0}, kMedia);
        EXPECT_EQ(step.point, c.expected);
        EXPECT_EQ(step.snapped, c.snapped);
    }
    EXPECT_EQ(blur_center::normalisedCenter({220, 10}, kMedia), (Point2D{1, 0}));
    EXPECT_EQ(blur_center::normalisedCenter({5, 5}, Rect2D{}), (Point2D{0.5, 0.5}));
}

TEST(CropOverlayHandles, CornersSidesAndBodyAreFoundInTheirOrder) {
    const Rect2D box{100, 100, 200, 100};
    struct Case {
        Point2D p;
        std::optional<Handle> expected;
    };
    const Case cases[] = {
        {{80, 80}, Handle::corner(0, 0)},        // just outside, within 30
        {{300, 200}, Handle::corner(1, 1)},
        {{200, 95}, Handle::edge(true, false)},  // top
        {{200, 201}, Handle::edge(true, true)},  // bottom
        {{95, 150}, Handle::edge(false, false)}, // left
        {{320, 150}, Handle::edge(false, true)}, // right, 20 away
        {{200, 150}, Handle::body()},
        {{60, 150}, std::nullopt},               // 40 to the left
        {{330, 95}, std::nullopt},               // beyond the x range: never a top hit
    };
    for (const Case& c : cases) EXPECT_EQ(crop_overlay::handleAt(box, c.p), c.expected) << c.p.x << "," << c.p.y;
    // Inside a small box the corner radius is a third of its smaller side.
    const Rect2D small{0, 0, 60, 60};
    EXPECT_EQ(crop_overlay::handleAt(small, {19, 1}), Handle::corner(0, 0));
    EXPECT_EQ(crop_overlay::handleAt(small, {21, 1}), Handle::edge(true, false));
    // Equally near two corners: the first in order wins.
    const Rect2D thin{0, 0, 10, 200};
    EXPECT_EQ(crop_overlay::handleAt(thin, {5, -5}), Handle::corner(0, 0));
    EXPECT_FALSE(crop_overlay::handleAt(Rect2D{}, {0, 0}));
}

TEST(CropOverlayDrag, CornersSidesAndTheBodyMoveAsTheDragAsks) {
    const Rect2D s{0.2, 0.2, 0.4, 0.4};
    struct Case {
        const char* what;
        Handle handle;
        double dx, dy;
        std::optional<double> factor;
        Rect2D expected;
    };
    const Case cases[] = {
        {"body", Handle::body(), 0.1, -0.1, std::nullopt, {0.3, 0.1, 0.4, 0.4}},
        {"free corner", Handle::corner(1, 1), 0.1, 0.05, std::nullopt, {0.2, 0.2, 0.5, 0.45}},
        {"across the anchor", Handle::corner(1, 0), -0.6, 0, std::nullopt, {0.2, 0.2, 0.02, 0.4}},
        {"locked corner grows height", Handle::corner(1, 1), 0.2, 0, 1.0, {0.2, 0.2, 0.6, 0.6}},
        {"top side", Handle::edge(true, false), 0, 0.1, std::nullopt, {0.2, 0.3, 0.4, 0.3}},
        {"locked right side", Handle::edge(false, true), 0.2, 0, 2.0, {0.2, 0.25, 0.6, 0.3}},
        {"side past the other", Handle::edge(false, false), 0.6, 0, std::nullopt, {0.58, 0.2, 0.02, 0.4}},
    };
    for (const Case& c : cases) {
        const Rect2D r = crop_overlay::dragRect(c.handle, s, c.dx, c.dy, c.factor);
        EXPECT_NEAR(r.x, c.expected.x, 1e-9) << c.what;
        EXPECT_NEAR(r.y, c.expected.y, 1e-9) << c.what;
        EXPECT_NEAR(r.width, c.expected.width, 1e-9) << c.what;
        EXPECT_NEAR(r.height, c.expected.height, 1e-9) << c.what;
    }
}

TEST(CropOverlayDrag, TheBodySlidesAlongAnEdgeAndACornerStopsAtTheModelsMinimum) {
    const CropGeometry geometry(CropState::identity(), {400, 300});
    const Rect2D start{0.5, 0.5, 0.4, 0.4};
    // Into the right edge at an angle: stops at x 0.6, keeps moving up.
    const Rect2D moved = crop_overlay::movedRect(Handle::body(), geometry, start, start, 0.3, -0.2, std::nullopt);
    EXPECT_NEAR(moved.maxX(), 1.0, 1e-3);
    EXPECT_NEAR(moved.y, 0.3, 1e-6);
    // A corner dragged across the opposite one leaves the smallest side the model accepts.
    const Rect2D shrunk =
        crop_overlay::movedRect(Handle::corner(1, 1), geometry, start, start, -0.8, 0, std::nullopt);
    EXPECT_TRUE(geometry.accepts(shrunk));
    EXPECT_LT(shrunk.width, 0.06);
    EXPECT_NEAR(shrunk.height, 0.4, 1e-6);
}

TEST(CropOverlayDrawing, BarsGridAndReelGuidesHaveTheirPlaces) {
    const Rect2D box{100, 50, 200, 100};
    const auto bars = crop_overlay::handleBars(box);
    EXPECT_EQ(bars[0], (Rect2D{97, 47, 23, 3}));
    EXPECT_EQ(bars[7], (Rect2D{300, 130, 3, 23}));
    EXPECT_EQ(bars[11], (Rect2D{300, 90, 3, 20}));
    const std::array<double, 2> thirds{0.5, 0.25};
    const auto grid = crop_overlay::gridSegments(box, thirds);
    ASSERT_EQ(grid.size(), 4u);
    EXPECT_EQ(grid[0], (crop_overlay::Segment{{200, 50}, {200, 150}}));
    EXPECT_EQ(grid[3], (crop_overlay::Segment{{100, 75}, {300, 75}}));
    const auto reel = crop_overlay::reelGuideLayout({0, 0, 100, 200});
    EXPECT_NEAR(reel.topBand.height, 28, 1e-9);
    EXPECT_NEAR(reel.leftBand.width, 6, 1e-9);
    EXPECT_NEAR(reel.bottomBand.y, 130, 1e-9);
    EXPECT_NEAR(reel.safeArea.width, 88, 1e-9);
    EXPECT_NEAR(reel.symbolTops[1] - reel.symbolTops[0], 9, 1e-9); // (70 - 34) / 4
}

TEST(CropZoomTiming, BeginsOnASmoothSecondFrameOrAfterTheWait) {
    EXPECT_FALSE(crop_zoom::shouldBegin(0, 1.000, 1.0, 1.0));
    EXPECT_TRUE(crop_zoom::shouldBegin(1.000, 1.016, 1.016, 1.0));
    EXPECT_FALSE(crop_zoom::shouldBegin(1.000, 1.050, 1.05, 1.0));
    EXPECT_TRUE(crop_zoom::shouldBegin(1.250, 1.301, 1.301, 1.0));
}

} // namespace
} // namespace tw
