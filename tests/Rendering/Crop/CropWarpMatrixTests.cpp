/*
 * Checks the mapping between the displayed crop and the source picture, first as matrices and
 * points, then applied to masks. CropGeometry is built from a CropState and a source size;
 * sourcePoint goes from display to source, outputPoint goes back, and mapMask takes true for
 * source to output and false for the return. Points are fractions of the picture, so a tilt has to
 * pass through pixel proportions. The last test covers rectangles and tilts that would otherwise
 * make the matrices unusable.
 */
#include "Rendering/Crop/CropGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace tw {
namespace {

void expectMatrixNear(const Matrix3x3& actual, const Matrix3x3& expected, double tolerance = 1e-12) {
    for (std::size_t i = 0; i < 9; ++i) EXPECT_NEAR(actual.m[i], expected.m[i], tolerance) << "entry " << i;
}

// With the unit rectangle and no tilt the warp is the flip-then-turn map
// written out: a display point p shows the crop point R(F(p)).
TEST(CropWarpMatrix, QuarterTurnsAndFlipsComposeToTheDocumentedMatrices) {
    struct Case {
        std::int64_t turns;
        bool flipH, flipV;
        Matrix3x3 expected;
    };
    const auto rows = Matrix3x3::fromRows;
    // Example for one turn with flipH: the flip gives (1-x, y), the turn sends (x, y) to (1-y, x),
    // and together they give (1-y, 1-x), which is the row set listed. Doing the turn first would
    // give a different matrix. Two turns with both flips cancel to the identity, and 5 and -1
    // turns must match 1 and 3.
    const Case cases[] = {
        {0, false, false, rows({1, 0, 0}, {0, 1, 0}, {0, 0, 1})},
        {0, true, false, rows({-1, 0, 1}, {0, 1, 0}, {0, 0, 1})},
        {0, false, true, rows({1, 0, 0}, {0, -1, 1}, {0, 0, 1})},
        {0, true, true, rows({-1, 0, 1}, {0, -1, 1}, {0, 0, 1})},
        {1, false, false, rows({0, -1, 1}, {1, 0, 0}, {0, 0, 1})},
        {1, true, false, rows({0, -1, 1}, {-1, 0, 1}, {0, 0, 1})},
        {2, false, false, rows({-1, 0, 1}, {0, -1, 1}, {0, 0, 1})},
        {2, true, true, rows({1, 0, 0}, {0, 1, 0}, {0, 0, 1})},
        {3, false, false, rows({0, 1, 0}, {-1, 0, 1}, {0, 0, 1})},
        {3, false, true, rows({0, -1, 1}, {-1, 0, 1}, {0, 0, 1})},
        {5, false, false, rows({0, -1, 1}, {1, 0, 0}, {0, 0, 1})},
        {-1, false, false, rows({0, 1, 0}, {-1, 0, 1}, {0, 0, 1})},
    };
    for (const Case& c : cases) {
        CropState crop;
        crop.quarterTurns = c.turns;
        crop.flipH = c.flipH;
        crop.flipV = c.flipV;
        SCOPED_TRACE(testing::Message() << "turns " << c.turns << " flipH " << c.flipH << " flipV " << c.flipV);
        expectMatrixNear(CropGeometry(crop, {1920, 1080}).warpMatrix(), c.expected);
    }
    // The same turn checked on points, to fix its direction: (0, 0) shows x = 1 of the source, and
    // (0, 1) shows its origin.
    CropState one;
    one.quarterTurns = 1;
    const CropGeometry geometry(one, {1920, 1080});
    EXPECT_NEAR(geometry.sourcePoint({0, 0}).x, 1, 1e-12);
    EXPECT_NEAR(geometry.sourcePoint({0, 1}).x, 0, 1e-12);
    EXPECT_NEAR(geometry.sourcePoint({0, 1}).y, 0, 1e-12);
}

// A rectangle and a tilt: the display centre shows the rectangle's centre turned
// back by the tilt about the picture centre in true pixel proportions.
TEST(CropWarpMatrix, TiltTurnsTheRectangleBackAboutThePictureCentreInPixels) {
    CropState crop;
    crop.tilt = 10;
    crop.rect = {0.3, 0.2, 0.4, 0.5};
    const double w = 4000, h = 3000;
    const CropGeometry geometry(crop, {w, h});
    const double theta = -10 * std::numbers::pi / 180;
    // The rectangle's centre is (0.3 + 0.2, 0.2 + 0.25) = (0.5, 0.45), which lies 0 and -150
    // pixels from the picture centre. Turned by -10 degrees and divided by 4000 and 3000 again, it
    // lands near (0.4935, 0.4508). Rotating the fractions directly would skew the result, because
    // one unit of x is longer than one unit of y here.
    const double px = (0.5 - 0.5) * w, py = (0.45 - 0.5) * h;
    const Point2D expected{(std::cos(theta) * px - std::sin(theta) * py) / w + 0.5,
                           (std::sin(theta) * px + std::cos(theta) * py) / h + 0.5};
    const Point2D centre = geometry.sourcePoint({0.5, 0.5});
    EXPECT_NEAR(centre.x, expected.x, 1e-12);
    EXPECT_NEAR(centre.y, expected.y, 1e-12);
}

TEST(CropWarpMatrix, PointMapsRoundTrip) {
    const struct {
        std::int64_t turns;
        bool flipH, flipV;
        float tilt;
        Rect2D rect;
    } cases[] = {{0, false, false, 0, {0, 0, 1, 1}},       {1, true, false, 7.5f, {0.2, 0.1, 0.5, 0.6}},
                 {2, false, true, -30, {0.3, 0.3, 0.3, 0.2}}, {3, true, true, 44, {0.4, 0.45, 0.1, 0.1}}};
    const Point2D points[] = {{0, 0}, {1, 1}, {0.25, 0.8}, {0.9, 0.1}};
    for (const auto& c : cases) {
        CropState crop;
        crop.quarterTurns = c.turns;
        crop.flipH = c.flipH;
        crop.flipV = c.flipV;
        crop.tilt = c.tilt;
        crop.rect = c.rect;
        const CropGeometry geometry(crop, {3000, 2000});
        // Both orders are tried, since the two maps have to be inverses of each other from either
        // side, corners included.
        for (const Point2D& p : points) {
            const Point2D there = geometry.outputPoint(geometry.sourcePoint(p));
            EXPECT_NEAR(there.x, p.x, 1e-12);
            EXPECT_NEAR(there.y, p.y, 1e-12);
            const Point2D back = geometry.sourcePoint(geometry.outputPoint(p));
            EXPECT_NEAR(back.x, p.x, 1e-12);
            EXPECT_NEAR(back.y, p.y, 1e-12);
        }
    }
}

TEST(CropWarpMatrix, OutputSizeIsEvenAndExchangedOnOddTurns) {
    CropState crop;
    crop.rect = {0, 0, 0.5, 0.75};
    // Half of 1921 is 960.5 and three quarters of 1081 is 810.75, so the sides become the even
    // numbers 960 and 810. An odd number of turns exchanges them afterwards. The identity crop is
    // exempt and keeps the odd source size, so an uncropped picture does not lose a row or column.
    EXPECT_EQ(crop.outputSize({1921, 1081}), (Size2D{960, 810}));
    crop.quarterTurns = 1;
    EXPECT_EQ(crop.outputSize({1921, 1081}), (Size2D{810, 960}));
    EXPECT_EQ(CropState{}.outputSize({1921, 1081}), (Size2D{1921, 1081}));
}

TEST(CropMaskMapping, IdentityCropLeavesAShapeMaskInPlace) {
    const CropGeometry geometry(CropState{}, {1920, 1080});
    Mask mask(MaskShape::radial);
    mask.setGeometry(MaskGeometry{{0.3f, 0.6f}, {0.1f, 0.2f}, 0.4f, MaskShape::radial});
    const Mask mapped = geometry.mapMask(mask, true);
    // The centre must survive exactly, while size, rotation and feather are allowed float
    // rounding.
    EXPECT_EQ(mapped.geometry()->centre, mask.geometry()->centre);
    EXPECT_NEAR(mapped.geometry()->halfSize[0], 0.1f, 1e-6);
    EXPECT_NEAR(mapped.geometry()->rotation, 0.4f, 1e-6);
    EXPECT_NEAR(mapped.feather, mask.feather, 1e-7);
    EXPECT_EQ(mapped.adjustments, mask.adjustments);
}

TEST(CropMaskMapping, AHorizontalFlipMirrorsTheShape) {
    CropState crop;
    crop.flipH = true;
    const CropGeometry geometry(crop, {1920, 1080});
    // A horizontal flip is expressed as a mirror plus a half turn: negating y and then turning by
    // pi negates x alone. Code that uses the angle must therefore use the mirrored flag with it.
    const LocalTransform t = geometry.localTransform({0.3, 0.4}, geometry.outputSize());
    EXPECT_TRUE(t.mirrored);
    EXPECT_NEAR(t.angle, std::numbers::pi, 1e-9);
    EXPECT_NEAR(t.scale, 1, 1e-9);
    Mask mask(MaskShape::rectangle);
    mask.setGeometry(MaskGeometry{{0.3f, 0.4f}, {0.2f, 0.15f}, 0.5f, MaskShape::rectangle});
    const MaskGeometry mapped = *geometry.mapMask(mask, true).geometry();
    // Mirroring reverses the sense of rotation, so 0.5 becomes -0.5, stored as the positive angle
    // 2 pi - 0.5, about 5.783. The centre moves from x = 0.3 to 1 - 0.3 = 0.7.
    EXPECT_NEAR(mapped.rotation, 2 * std::numbers::pi - 0.5, 1e-5);
    EXPECT_NEAR(mapped.centre[0], 0.7f, 1e-6);
}

// Lengths are in picture heights: a crop to half the height doubles them; with
// a quarter turn the output's height is the crop's width, so they stay.
TEST(CropMaskMapping, ShapeMasksScaleWithTheCropAndComeBack) {
    const struct {
        std::int64_t turns;
        double factor;
    } cases[] = {{0, 2.0}, {1, 1.0}};
    // The source is 2000 by 1000 and the crop 1000 by 500. Unturned, the output height halves, so
    // a half size of 0.1 becomes 0.2 and a feather of 0.04 becomes 0.08. After one turn the output
    // is 1000 high like the source, and both stay.
    for (const auto& c : cases) {
        CropState crop;
        crop.quarterTurns = c.turns;
        crop.tilt = 5;
        crop.rect = {0.25, 0.25, 0.5, 0.5};
        const CropGeometry geometry(crop, {2000, 1000});
        Mask mask(MaskShape::radial);
        mask.setGeometry(MaskGeometry{{0.45f, 0.55f}, {0.1f, 0.05f}, 0.3f, MaskShape::radial});
        mask.feather = 0.04f;
        SCOPED_TRACE(c.turns);
        const Mask out = geometry.mapMask(mask, true);
        EXPECT_NEAR(out.geometry()->halfSize[0], 0.1 * c.factor, 1e-4);
        EXPECT_NEAR(out.feather, 0.04 * c.factor, 1e-5);
        const Mask back = geometry.mapMask(out, false);
        EXPECT_NEAR(back.geometry()->centre[0], 0.45f, 1e-5);
        EXPECT_NEAR(back.geometry()->centre[1], 0.55f, 1e-5);
        EXPECT_NEAR(back.geometry()->halfSize[0], 0.1f, 1e-5);
        EXPECT_NEAR(back.geometry()->halfSize[1], 0.05f, 1e-5);
        // The remainder folds the difference into the range from -pi to pi, so a rotation that
        // comes back a whole turn away still counts as equal.
        EXPECT_NEAR(std::remainder(back.geometry()->rotation - 0.3, 2 * std::numbers::pi), 0.0, 1e-5);
        EXPECT_NEAR(back.feather, 0.04f, 1e-6);
    }
}

TEST(CropMaskMapping, BrushStrokesRoundTripAndChangeTheRevisionEachWay) {
    CropState crop;
    crop.quarterTurns = 3;
    crop.flipV = true;
    crop.tilt = -12;
    crop.rect = {0.2, 0.25, 0.5, 0.45};
    const CropGeometry geometry(crop, {1920, 1080});
    Mask mask = Mask::newBrush();
    const Float2 points[] = {{0.4f, 0.4f}, {0.5f, 0.45f}, {0.6f, 0.5f}};
    mask.addStroke(points, false, 0.05f, 1920.0f / 1080.0f);
    std::get<BrushStrokes>(mask.source).push_back({{}, 0.3f, true}); // a stroke without points stays as it is
    const Mask out = geometry.mapMask(mask, true);
    // Mapping gives the brush a new revision in both directions, so the mapped strokes can be told
    // apart from those they came from.
    EXPECT_NE(out.brushRevision, mask.brushRevision);
    EXPECT_EQ(std::get<BrushStrokes>(out.source)[1].width, 0.3f);
    const Mask back = geometry.mapMask(out, false);
    EXPECT_NE(back.brushRevision, out.brushRevision);
    const auto& before = std::get<BrushStrokes>(mask.source)[0];
    const auto& after = std::get<BrushStrokes>(back.source)[0];
    ASSERT_EQ(after.points.size(), before.points.size());
    for (std::size_t i = 0; i < before.points.size(); ++i) {
        EXPECT_NEAR(after.points[i][0], before.points[i][0], 1e-5);
        EXPECT_NEAR(after.points[i][1], before.points[i][1], 1e-5);
    }
    EXPECT_NEAR(after.width, before.width, 1e-6);
    EXPECT_NEAR(back.feather, mask.feather, 1e-6);

    // A brush whose strokes hold no points keeps its feather exactly, yet its revision still
    // changes.
    Mask unpainted = Mask::newBrush();
    std::get<BrushStrokes>(unpainted.source).push_back({{}, 0.1f, false});
    const Mask mappedUnpainted = geometry.mapMask(unpainted, true);
    EXPECT_EQ(mappedUnpainted.feather, unpainted.feather);
    EXPECT_NE(mappedUnpainted.brushRevision, unpainted.brushRevision);
}

// A rectangle from a document that is zero-sized or not finite must not turn
// into non-finite matrices: the geometry uses its clamped form.
TEST(CropGeometryMend, DegenerateRectanglesAreUsedInTheirClampedForm) {
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    const Rect2D rects[] = {{0.3, 0.3, 0, 0}, {0.2, 0.2, 0.01, 0.5}, {nan, 0, 1, 1}, {0, 0, inf, 1}, {0, 0, 1, nan}};
    for (const Rect2D& rect : rects) {
        CropState crop;
        crop.rect = rect;
        const CropGeometry geometry(crop, {1920, 1080});
        SCOPED_TRACE(testing::Message() << rect.x << " " << rect.width << " " << rect.height);
        // The check reads the rectangle held by the geometry, not the one passed in, because the
        // clamped form is what the matrices are built from.
        EXPECT_TRUE(geometry.accepts(geometry.state.rect));
        EXPECT_TRUE(geometry.warpMatrix().isFinite());
        // The inverse needs its own check: a zero-sized rectangle gives a warp matrix with finite
        // entries that still cannot be inverted.
        EXPECT_TRUE(geometry.warpMatrix().inverse().isFinite());
        const Size2D size = geometry.outputSize();
        EXPECT_GE(size.width, 2);
        EXPECT_TRUE(std::isfinite(size.width) && std::isfinite(size.height));
        Mask mask(MaskShape::radial);
        const Mask mapped = geometry.mapMask(mask, true);
        EXPECT_TRUE(std::isfinite(mapped.geometry()->centre[0]) && std::isfinite(mapped.feather));
    }
    // The tilt is assigned directly here, so it does not pass through the clamping in
    // setDisplayedTilt, and NaN reaches the geometry itself.
    CropState nanTilt;
    nanTilt.tilt = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE(CropGeometry(nanTilt, {100, 100}).warpMatrix().isFinite());
    // An accepted rectangle is left exactly as it is.
    CropState fine;
    fine.rect = {0.1, 0.2, 0.3, 0.4};
    EXPECT_EQ(CropGeometry(fine, {100, 100}).state.rect, fine.rect);
}

} // namespace
} // namespace tw
