/*
 * Runs masks through the render stage and compares the resulting pixels with known tones. A
 * uniform grey picture makes any change easy to attribute: a pixel is either still the grey, fully
 * brightened, or somewhere on the soft edge. Other cases look at the image graph instead of
 * pixels, to check that idle masks add no node and that shape parameters arrive as expected. The
 * last case uses the global tool as the reference for its local counterpart.
 */
#include "Platform/Image/KernelParamAccess.h"
#include "Platform/Image/RenderContext.h"
#include "Rendering/Adjustments/BlacksWhitesFilter.h"
#include "Rendering/Masks/LocalShapeAdjustFilter.h"
#include "Rendering/Masks/MaskStage.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tw {
namespace {

constexpr float kGrey = 0.18f;

Image greyImage(int w, int h) {
    PixelBuffer buffer(w, h);
    // Writes the same value to the three colour channels and keeps alpha at 1, so that an
    // adjustment has no hue to shift and opacity can be checked on its own.
    for (std::size_t i = 0; i < buffer.pixelCount(); ++i) {
        buffer.rgba[4 * i] = buffer.rgba[4 * i + 1] = buffer.rgba[4 * i + 2] = kGrey;
        buffer.rgba[4 * i + 3] = 1;
    }
    return Image::fromPixels(std::move(buffer), true);
}

PixelBuffer render(const Image& image) {
    // The context is created on the first call and shared by the later ones. Its float format
    // keeps values above 1 and the small differences that the tolerances here depend on.
    static const auto context = RenderContext::create({PixelFormat::rgba32Float, 0});
    return context->render(image);
}

Mask radialExposure(float feather, bool invert = false) {
    Mask mask(MaskShape::radial);
    // The half size of 0.25 is in picture heights: 16 pixels on the 96 × 64 picture and 32 on the
    // 128 × 128 one.
    mask.setGeometry(MaskGeometry{{0.5f, 0.5f}, {0.25f, 0.25f}, 0, MaskShape::radial});
    mask.feather = feather;
    mask.invert = invert;
    mask.adjustments.exposure = 100;
    return mask;
}

// Exposure 100 is 1.8 stops, so a fully covered pixel becomes 0.18 × 2^1.8, about 0.627.
const float kBrightened = kGrey * std::exp2(1.8f);

TEST(MaskStage, RadialExposureBrightensInsideOnlyAndInvertSwaps) {
    const Image image = greyImage(96, 64);
    for (bool invert : {false, true}) {
        const std::vector<Mask> masks{radialExposure(0.02f, invert)};
        const PixelBuffer out = render(applyMasks(image, masks, nullptr));
        // The first point is the centre of the circle and the second is near a corner, some 55
        // pixels away and far beyond the 16 pixel radius and its narrow feather.
        const float inside = out.pixel(48, 32)[0], outside = out.pixel(2, 2)[0];
        SCOPED_TRACE(invert);
        EXPECT_NEAR(invert ? outside : inside, kBrightened, 1e-4);
        EXPECT_FLOAT_EQ(invert ? inside : outside, kGrey);
        EXPECT_FLOAT_EQ(out.pixel(48, 32)[3], 1.0f);
    }
}

// Along a radius the adjustment fades steadily from full to none across the soft edge.
TEST(MaskStage, FeatherGivesAMonotoneFalloff) {
    const Image image = greyImage(128, 128);
    const std::vector<Mask> masks{radialExposure(0.3f)};
    const PixelBuffer out = render(applyMasks(image, masks, nullptr));
    // The walk goes from the centre along the row. A rise of 1e-6 is tolerated as rounding, while
    // a column counts as falling only when it drops by more than 1e-4.
    float previous = out.pixel(64, 64)[0];
    int falling = 0;
    for (int x = 65; x < 128; ++x) {
        const float v = out.pixel(x, 64)[0];
        EXPECT_LE(v, previous + 1e-6f) << x;
        falling += v < previous - 1e-4f;
        previous = v;
    }
    EXPECT_GT(falling, 20); // a wide soft band, not a step
    EXPECT_NEAR(out.pixel(64, 64)[0], kBrightened, 1e-4);
    EXPECT_FLOAT_EQ(out.pixel(127, 64)[0], kGrey);
}

TEST(MaskStage, EraserStrokeLeavesTheErasedRegionUntouched) {
    const Image image = greyImage(128, 128);
    Mask mask = Mask::newBrush();
    mask.feather = 0.01f;
    mask.adjustments.exposure = 100;
    // The painted line runs from column 13 to 115. The eraser, 0.3 × 128 = 38 pixels wide, clears
    // roughly columns 32 to 96 around its own shorter line. Columns 25 and 102 therefore keep
    // their paint, and 58 to 70 lie well inside the gap.
    const Float2 across[] = {{0.1f, 0.5f}, {0.9f, 0.5f}};
    const Float2 middle[] = {{0.4f, 0.5f}, {0.6f, 0.5f}};
    mask.addStroke(across, false, 0.1f, 1.0f);
    mask.addStroke(middle, true, 0.3f, 1.0f);
    BrushRasterCache cache;
    const std::vector<Mask> masks{mask};
    const PixelBuffer out = render(applyMasks(image, masks, nullptr, cache));
    for (int x = 58; x <= 70; ++x) EXPECT_FLOAT_EQ(out.pixel(x, 64)[0], kGrey) << "erased at " << x;
    EXPECT_NEAR(out.pixel(25, 64)[0], kBrightened, 1e-3);
    EXPECT_NEAR(out.pixel(102, 64)[0], kBrightened, 1e-3);
    EXPECT_FLOAT_EQ(out.pixel(25, 20)[0], kGrey);
    // Both strokes belong to one mask and end up in a single cached raster.
    EXPECT_EQ(cache.count(), 1u);
}

TEST(MaskStage, SkipsWhatHasNothingToApply) {
    const Image image = greyImage(32, 32);
    Mask neutral(MaskShape::radial);
    Mask disabled = radialExposure(0.1f);
    disabled.isEnabled = false;
    Mask unpainted = Mask::newBrush();
    unpainted.adjustments.exposure = 50;
    // Inverting a mask with nothing painted would select the whole picture, yet such a brush must
    // still be skipped.
    unpainted.invert = true;
    const std::vector<Mask> masks{neutral, disabled, unpainted};
    // Identity is checked, not equal pixels: with nothing to apply, the input image itself comes
    // back and no node is added.
    EXPECT_TRUE(applyMasks(image, masks, nullptr).isSameImage(image));
    EXPECT_TRUE(applyMasks(image, {}, nullptr).isSameImage(image));
}

TEST(MaskStage, PassesTheShapeParametersWithFeatherCapped) {
    const Image image = greyImage(160, 90);
    Mask mask(MaskShape::linear);
    mask.setGeometry(MaskGeometry{{0.3f, 0.4f}, {0.1f, 0.2f}, 0.5f, MaskShape::linear});
    // A feather of 1 is above the limit, so the second value of "mods" must come out as 0.7, next
    // to the rotation of 0.5.
    mask.feather = 1.0f;
    mask.invert = true;
    // Without an adjustment the mask would be skipped as neutral and there would be no node to
    // inspect. The provider receives 45 for this 50, which gives the 0.45 in the first tint row.
    mask.adjustments.tint = 50;
    const std::vector<Mask> masks{mask};
    const Image out = applyMasks(image, masks, [](double tint) {
        return TintRows{Float4{1, 0, static_cast<float>(tint / 100), 1.45f}, Float4{0, 1, 0, 0}, Float4{0, 0, 1, 0}};
    });
    const ImageNode& node = out.node();
    EXPECT_EQ(node.name, "masked_local_adjust_shape_fragment");
    EXPECT_EQ(out.size(), image.size());
    EXPECT_EQ(paramOr(node.params, "shape", Float4{}), (Float4{0.3f, 0.4f, 0.1f, 0.2f}));
    EXPECT_EQ(paramOr(node.params, "mods", Float4{}), (Float4{0.5f, 0.7f, 2.0f, 1.0f}));
    EXPECT_FLOAT_EQ(paramOr(node.params, "aspect", 0.0f), 160.0f / 90.0f);
    EXPECT_EQ(paramOr(node.params, "tint0", Float4{}), (Float4{1, 0, 0.45f, 1.45f}));
    ASSERT_EQ(node.inputs.size(), 1u);
    EXPECT_TRUE(node.inputs[0].isSameImage(image));

    // An adjustment alone is not enough: without an input image the filter has no output.
    LocalShapeAdjustFilter noInput;
    noInput.adjustments.exposure = 10;
    EXPECT_FALSE(noInput.outputImage());
}

// Under a mask that covers the whole picture, the local Blacks and Whites move
// every tone of a grey ramp exactly as the global tools at the same setting.
TEST(MaskStage, LocalBlacksAndWhitesUnderAFullMaskMatchTheGlobalTools) {
    constexpr int steps = 66;
    PixelBuffer ramp(steps, 2);
    for (int x = 0; x < steps; ++x) {
        // Even steps of the gamma-2 encoding from black to white, and two beyond white.
        const float e = static_cast<float>(x) / 63.0f;
        for (int y = 0; y < 2; ++y) {
            float* p = ramp.pixel(x, y);
            p[0] = p[1] = p[2] = e * e;
            p[3] = 1;
        }
    }
    const Image image = Image::fromPixels(std::move(ramp), true);
    struct Case {
        const char* name;
        double blacks, whites;
    };
    for (const Case c : {Case{"blacks +100", 100, 0}, Case{"blacks -100", -100, 0}, Case{"whites +100", 0, 100},
                         Case{"whites -100", 0, -100}, Case{"both", 60, -40}}) {
        SCOPED_TRACE(c.name);
        Mask mask(MaskShape::rectangle);
        // Lengths are in picture heights: the wide ramp needs a wide rectangle.
        mask.setGeometry(MaskGeometry{{0.5f, 0.5f}, {50.0f, 50.0f}, 0, MaskShape::rectangle});
        mask.feather = 0;
        mask.adjustments.blacks = c.blacks;
        mask.adjustments.whites = c.whites;
        const std::vector<Mask> masks{mask};
        const PixelBuffer local = render(applyMasks(image, masks, nullptr));
        BlacksWhitesFilter global;
        global.inputImage = image;
        global.setLevels(c.blacks, c.whites);
        const PixelBuffer expected = render(global.outputImage());
        // The ramp buffer was moved into the image, so the untouched tones are read back by
        // rendering the source.
        const PixelBuffer before = render(image);
        // Local and global results would also agree if neither did anything. The largest change
        // against the source rules that out.
        double moved = 0;
        for (int x = 0; x < steps; ++x) {
            for (int ch = 0; ch < 3; ++ch) EXPECT_NEAR(local.pixel(x, 1)[ch], expected.pixel(x, 1)[ch], 2e-6f) << x;
            moved = std::max(moved, static_cast<double>(std::abs(local.pixel(x, 1)[0] - before.pixel(x, 1)[0])));
        }
        EXPECT_GT(moved, 0.02) << "the tool moved no tone";
    }
}

} // namespace
} // namespace tw
