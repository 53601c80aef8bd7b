/*
 * Tests which crop rectangles fit inside the tilted image and how ones that do not fit are
 * corrected. Rectangles are in units of the crop frame, 0 to 1 on both axes, so a ratio in pixels
 * needs the 4000 x 3000 source size as well. Correction is checked in three ways: shrinking in
 * place, finding the largest fit for a ratio, and stopping a drag. The last test covers the
 * rounding to even pixel sizes.
 */
#include "Rendering/Crop/CropGeometry.h"
#include "Rendering/Crop/EvenPixelSize.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tw {
namespace {

CropState tilted(float degrees) {
    CropState crop;
    crop.tilt = degrees;
    return crop;
}

void expectRectNear(const Rect2D& a, const Rect2D& b, double tolerance) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.width, b.width, tolerance);
    EXPECT_NEAR(a.height, b.height, tolerance);
}

TEST(CropGeometry, AcceptanceAtTiltZero) {
    const CropGeometry geometry(CropState{}, {4000, 3000});
    const auto quad = geometry.imageQuad();
    const Point2D corners[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(quad[i].x, corners[i].x, 1e-12);
        EXPECT_NEAR(quad[i].y, corners[i].y, 1e-12);
    }
    struct Case {
        Rect2D rect;
        bool accepted;
    };
    // The limits are tight: a width 0.00002 too large is refused, and a side of 0.05 is the
    // smallest accepted, with 0.04 already too small.
    const Case cases[] = {{{0, 0, 1, 1}, true},          {{0, 0, 1.00002, 1}, false}, {{0.2, 0.2, 0.04, 0.5}, false},
                          {{0.2, 0.2, 0.05, 0.05}, true}, {{-0.01, 0, 0.5, 0.5}, false}};
    for (const Case& c : cases) EXPECT_EQ(geometry.accepts(c.rect), c.accepted) << c.rect.x << " " << c.rect.width;
}

TEST(CropGeometry, ClampingATiltedFullRectShrinksInPlace) {
    const CropGeometry geometry(tilted(10), {4000, 3000});
    EXPECT_FALSE(geometry.accepts({0, 0, 1, 1}));
    const Rect2D clamped = geometry.clampedRect({0, 0, 1, 1});
    EXPECT_TRUE(geometry.accepts(clamped));
    EXPECT_LT(clamped.width, 1.0);
    EXPECT_NEAR(clamped.centre().x, 0.5, 1e-12);
    EXPECT_NEAR(clamped.centre().y, 0.5, 1e-12);
    // Width and height shrink by the same factor, so the full frame stays square in frame units.
    EXPECT_NEAR(clamped.width / clamped.height, 1.0, 1e-9);
}

// The largest rectangle inside the tilted quad: accepted, centred when it can
// be, and maximal (one percent larger is refused).
TEST(CropGeometry, LargestRectInsideATiltedQuad) {
    struct Case {
        float tilt;
        double ratio;
        Point2D centre;
    };
    const Case cases[] = {{0, 4.0 / 3, {0.3, 0.7}}, {7.5, 4.0 / 3, {0.5, 0.5}}, {-20, 1, {0.5, 0.5}},
                          {12, 16.0 / 9, {0.9, 0.1}}, {45, 0.5625, {0.5, 0.5}}};
    for (const Case& c : cases) {
        const CropGeometry geometry(tilted(c.tilt), {4000, 3000});
        const Rect2D rect = geometry.largestRect(c.ratio, c.centre);
        SCOPED_TRACE(testing::Message() << "tilt " << c.tilt << " ratio " << c.ratio);
        EXPECT_TRUE(geometry.accepts(rect));
        EXPECT_NEAR(rect.width * 4000 / (rect.height * 3000), c.ratio, 1e-9);
        // The larger trial is centred on the frame, not on the requested point, because the middle
        // of the tilted image is where the most room is. If even that position refuses it, the
        // size really is the maximum.
        const Rect2D larger = Rect2D::centred({0.5, 0.5}, rect.width * 1.01, rect.height * 1.01);
        EXPECT_FALSE(geometry.accepts(larger));
        // A 4:3 rectangle in a level 4:3 image fills it, so the requested centre (0.3, 0.7) has to
        // give way to the middle.
        if (c.tilt == 0) expectRectNear(rect, {0, 0, 1, 1}, 1e-5);
    }
    const CropGeometry level(CropState{}, {4000, 3000});
    // At full width a ratio of 100 would be 40 pixels high, or 0.013 of the frame, which is under
    // the 0.05 minimum. The result keeps the minimum height and gives up the ratio.
    const Rect2D fallback = level.largestRect(100, {0.5, 0.5});
    EXPECT_TRUE(level.accepts(fallback));
    EXPECT_NEAR(fallback.height, 0.05, 1e-6);
}

TEST(CropGeometry, DraggingStopsAtTheQuadEdge) {
    const CropGeometry geometry(tilted(10), {4000, 3000});
    const Rect2D from{0.4, 0.4, 0.2, 0.2};
    // The dragged rectangle grows from its top-left corner. The result must be larger than the
    // start, yet so close to the edge that 0.001 more on both sides is refused.
    const Rect2D result = geometry.nearestAcceptedRect(from, {0.4, 0.4, 0.6, 0.6});
    EXPECT_TRUE(geometry.accepts(result));
    EXPECT_GT(result.width, 0.2);
    EXPECT_FALSE(geometry.accepts({result.x, result.y, result.width + 0.001, result.height + 0.001}));
}

TEST(EvenPixelSize, RoundsThenLowersToEven) {
    struct Case {
        double in, out;
    };
    // The order matters: 831.4 rounds to 831 and is then lowered to 830, and 1921.5 rounds up to
    // 1922, which is already even. Results are held between 2 and 65536, so zero, negative and NaN
    // input give 2.
    const Case cases[] = {{0.4, 2},    {2.5, 2},    {1921.5, 1922},   {1080.49, 1080}, {3, 2}, {5, 4},
                          {1920, 1920}, {-7, 2},    {1108.5, 1108},   {831.4, 830},
                          {std::numeric_limits<double>::quiet_NaN(), 2}, {1e300, 65536}};
    for (const Case& c : cases) EXPECT_EQ(evenPixelSize(c.in, c.in).width, c.out) << c.in;
}

} // namespace
} // namespace tw
