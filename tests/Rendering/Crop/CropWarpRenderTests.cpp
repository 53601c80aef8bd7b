/*
 * Renders crops and compares pixels with what the geometry predicts, and checks how the warp
 * filter picks its kernel and parameters. A crop goes through applyCrop, or through a
 * CropWarpFilter filled in by hand, and the resulting image is rendered by an exact context into a
 * buffer. Stabilisation enters as an optional extra warp, with or without a lens term. Charts and
 * ramps make a misplaced sample visible as a wrong position or value.
 */
#include "CropRenderSupport.h"

#include "Platform/Image/Image.h"
#include "Platform/Image/KernelParamAccess.h"
#include "Rendering/Crop/CropGeometry.h"
#include "Rendering/Crop/CropStage.h"
#include "Rendering/Crop/CropWarpFilter.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

// Renders a crop of the marked chart and finds each mark where the crop's
// inverse matrix sends the mark's source position.
TEST(CropWarpRender, MarkedCornersLandWhereTheMatrixSays) {
    const struct {
        const char* name;
        std::int64_t turns;
        bool flipH, flipV;
        float tilt;
        Rect2D rect;
    } cases[] = {
        {"plain rect", 0, false, false, 0, {0.1, 0.05, 0.8, 0.9}},
        {"one turn and flip", 1, true, false, 0, {0.05, 0.1, 0.9, 0.85}},
        {"two turns", 2, false, false, 0, {0.1, 0.1, 0.8, 0.8}},
        {"tilt", 0, false, false, 6, {0.12, 0.12, 0.76, 0.76}},
        {"three turns, flip and tilt", 3, false, true, -4, {0.1, 0.1, 0.8, 0.8}},
    };
    const auto chart = test::markedChart(160, 120);
    const Image source = Image::fromPixels(chart.pixels, true);
    const auto context = test::exactContext();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CropState crop;
        crop.quarterTurns = c.turns;
        crop.flipH = c.flipH;
        crop.flipV = c.flipV;
        crop.tilt = c.tilt;
        crop.rect = c.rect;
        const CropGeometry geometry(crop, {160, 120});
        // If the geometry had to clamp the rectangle, the case would test a different crop than
        // the one written in the table.
        ASSERT_TRUE(geometry.accepts(crop.rect));
        const CroppedFrame frame = applyCrop(crop, source, {}, 0, true);
        const PixelBuffer out = context->render(frame.image);
        ASSERT_EQ(out.width, static_cast<int>(geometry.outputSize().width));
        for (std::size_t m = 0; m < 4; ++m) {
            const Point2D s = chart.marks[m];
            // A mark's pixel index becomes a fraction through its pixel centre, and the expected
            // position drops that half pixel again. For the plain rectangle, an x of 47 gives 47.5
            // / 160 = 0.296875, then (0.296875 - 0.1) / 0.8 of 128 output pixels, which is 31.5,
            // so index 31.
            const Point2D o = geometry.outputPoint({(s.x + 0.5) / 160, (s.y + 0.5) / 120});
            const Point2D found = test::markCentroid(out, m);
            EXPECT_NEAR(found.x, o.x * out.width - 0.5, 0.5) << "mark " << m;
            EXPECT_NEAR(found.y, o.y * out.height - 0.5, 0.5) << "mark " << m;
        }
    }
}

// The analysis's row-vector matrix with its translation in the third row: the
// output samples the source offset by exactly that many frame units.
TEST(CropWarpRender, TranslationOnlyStabilisationMovesThePictureByItsOffset) {
    const int w = 64, h = 48;
    PixelBuffer ramp(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float* p = ramp.pixel(x, y);
            // Red holds the column and green the row, so a wrong sample tells where it was taken
            // from.
            p[0] = static_cast<float>(x);
            p[1] = static_cast<float>(y);
            p[2] = static_cast<float>((x * 7 + y * 3) % 11);
            p[3] = 1;
        }
    const double dx = 5, dy = -3; // pixels
    const auto rowVector = Matrix3x3::fromRows({1, 0, 0}, {0, 1, 0}, {dx / w, dy / h, 1});
    const auto warp = StabilizationWarp::fromRowVectorMatrix(rowVector, 0, double(w) / h);
    // The conversion has to transpose: the offset 5 / 64 moves from the third row of the
    // row-vector matrix to the third column. Without that, column vectors would not be shifted at
    // all.
    EXPECT_DOUBLE_EQ(warp.matrix(0, 2), dx / w);
    const auto context = test::exactContext();
    // The offset is a whole number of pixels, so samples fall on pixel centres and both resamplers
    // must return the stored values. The filter's matrix is left at its default, which makes the
    // shift the whole warp.
    for (bool sharp : {false, true}) {
        CropWarpFilter filter;
        filter.inputImage = Image::fromPixels(ramp, true);
        filter.stabilization = warp;
        filter.sharpResample = sharp;
        filter.outputSize = {double(w), double(h)};
        const PixelBuffer out = context->render(*filter.outputImage());
        // The bounds keep the comparison inside the ramp: the last x is 57, which reads column 62
        // of 64, and the first y is 4, which reads row 1.
        for (int y = 4; y < h - 4; ++y)
            for (int x = 0; x < w - 6; ++x) {
                const float* p = out.pixel(x, y);
                const float* expected = ramp.pixel(x + 5, y - 3);
                for (int ch = 0; ch < 3; ++ch)
                    ASSERT_NEAR(p[ch], expected[ch], 2e-4) << "sharp " << sharp << " at " << x << "," << y;
            }
    }
    // An identity crop with a warp still runs the warp.
    const CroppedFrame frame = applyCrop(CropState{}, Image::fromPixels(ramp, true), {}, kPreviewPixelBudget, false, warp);
    EXPECT_EQ(frame.image.node().name, "crop_warp_fragment");
}

TEST(CropWarpFilter, ChoosesTheKernelAndPassesItsParameters) {
    const Image input = Image::fromPixels(PixelBuffer(8, 8));
    CropState crop;
    crop.rect = {0.25, 0, 0.5, 1};
    const Matrix3x3 matrix = CropGeometry(crop, {8, 8}).warpMatrix();
    const Matrix3x3 shift = Matrix3x3::fromRows({1, 0, 0.1}, {0, 1, 0.2}, {0, 0, 1});
    struct Case {
        std::optional<StabilizationWarp> warp;
        bool sharp;
        const char* kernel;
    };
    const Case cases[] = {{std::nullopt, false, "crop_warp_fragment"},
                          {StabilizationWarp{shift, 0, 1}, true, "crop_warp_sharp_fragment"},
                          {StabilizationWarp{shift, 0.1, 16.0 / 9}, false, "crop_warp_lens_fragment"},
                          {StabilizationWarp{shift, 0.1, 16.0 / 9}, true, "crop_warp_lens_sharp_fragment"}};
    for (const Case& c : cases) {
        CropWarpFilter filter;
        filter.inputImage = input;
        filter.matrix = matrix;
        filter.stabilization = c.warp;
        filter.sharpResample = c.sharp;
        filter.outputSize = {4.9, 8};
        const Image out = *filter.outputImage();
        const auto& params = out.node().params;
        EXPECT_EQ(out.node().name, c.kernel);
        // The fractional output width of 4.9 is cut to 4 whole pixels.
        EXPECT_EQ(out.size(), (ImageSize{4, 8}));
        const bool lens = c.warp && c.warp->lensK1 != 0;
        // Without a lens term the shift is folded into the crop matrix, crop first: row0 goes from
        // (0.5, 0, 0.25) to (0.5, 0, 0.35). With a lens term the two cannot be multiplied
        // together, since the distortion between them is not linear, so the crop stays in row0 and
        // the shift travels separately in stab0.
        const Matrix3x3 rows = lens || !c.warp ? matrix : shift * matrix;
        EXPECT_EQ(paramOr(params, "row0", Float4{}), (Float4{float(rows(0, 0)), float(rows(0, 1)), float(rows(0, 2)), 0}));
        EXPECT_EQ(params.contains("lens"), lens);
        if (lens) {
            const Float4 l = paramOr(params, "lens", Float4{});
            EXPECT_FLOAT_EQ(l[0], 0.1f);
            EXPECT_FLOAT_EQ(l[1], 1.7777778f);
            EXPECT_FLOAT_EQ(l[2], 1.0198644f);
            EXPECT_EQ(paramOr(params, "stab0", Float4{}), (Float4{1, 0, 0.1f, 0}));
        }
    }
    // No input gives no image, whereas an output narrower than one pixel hands back the input
    // image itself.
    CropWarpFilter empty;
    EXPECT_FALSE(empty.outputImage());
    CropWarpFilter tiny;
    tiny.inputImage = input;
    tiny.outputSize = {0.5, 1080};
    EXPECT_TRUE(tiny.outputImage()->isSameImage(input));
}

// With an identity stabilisation the lens term undistorts and distorts again,
// so the picture must come back unchanged: the two lens steps are inverses.
TEST(CropWarpRender, LensStepsCancelUnderAnIdentityStabilisation) {
    const auto chart = test::markedChart(96, 54);
    const auto context = test::exactContext();
    // Both signs of the coefficient are tried, because they bend the picture in opposite
    // directions.
    for (double k1 : {0.1, -0.2, -0.5}) {
        CropWarpFilter filter;
        filter.inputImage = Image::fromPixels(chart.pixels, true);
        filter.stabilization = StabilizationWarp{Matrix3x3::identity(), k1, 96.0 / 54};
        filter.outputSize = {96, 54};
        const PixelBuffer out = context->render(*filter.outputImage());
        // The largest error over all pixels and channels is kept, so one bad spot cannot be
        // averaged away.
        float worst = 0;
        for (std::size_t i = 0; i < out.rgba.size(); ++i) worst = std::max(worst, std::abs(out.rgba[i] - chart.pixels.rgba[i]));
        EXPECT_LT(worst, 2e-3) << "k1 " << k1;
    }
}

} // namespace
} // namespace tw
