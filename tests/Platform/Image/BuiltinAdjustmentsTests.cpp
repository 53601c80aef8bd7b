/*
 * Checks the image adjustments from three sides: the node a factory call builds, the null image it
 * gives for unusable arguments, and the pixels a render produces. Colour tests fill a small image
 * with one value through solid, apply a filter and read one pixel back with renderedPixel, while
 * the sharpening tests need patterned images because a flat one has no detail to change. Further
 * tests go below and around the filters, to the vector convolution, the filters looked up by name
 * and their wrapper, the output format, the white point matrix and the fast tone curves. The tests
 * share helpers but no state, so they can run in any order.
 */
#include "Platform/Image/BuiltinAdjustments.h"
#include "Platform/Image/ChromaticAdaptation.h"
#include "Platform/Image/CoreImageFilter.h"
#include "Platform/Image/CoreImageUnaryFilter.h"
#include "Platform/Image/CpuFeatures.h"
#include "Platform/Image/Filters.h"
#include "Platform/Image/OutputFormat.h"
#include "Platform/Image/SharpenLuminanceKernelAvx2.h"
#include "Platform/Image/ToneMath.h"

#include "ImageTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace tw {
namespace {

// The default 4 by 3 size gives renderedPixel's default position (1, 1) a neighbour on all sides,
// so the pixel read back is not on a border.
Image solid(Float4 colour, int w = 4, int h = 3) {
    return Image::fromPixels(test::makeBuffer(w, h, [&](int, int) { return colour; }));
}

// One pixel of `image` rendered exactly.
Float4 renderedPixel(const Image& image, int x = 1, int y = 1) {
    const PixelBuffer out = test::exactContext()->render(image);
    const float* p = out.pixel(x, y);
    return {p[0], p[1], p[2], p[3]};
}

// The weights sum to 1, so a grey has its own value as luma, and alpha plays no part. For the
// colour {0.6, 0.3, 0.1} used below it gives 0.1276 + 0.2146 + 0.0072 = 0.3493.
float luma(Float4 p) { return 0.2126f * p[0] + 0.7152f * p[1] + 0.0722f * p[2]; }

// The two images differ in size on purpose: input is 8 by 4 and other is 6 by 5. The blend row
// expects {6, 5}, which shows that a blend takes its size from the second image, while inputs[0]
// is still the first.
TEST(BuiltinAdjustments, eachBuildsOneNamedNodeWithItsInputKeys) {
    const Image input = Image::fromPixels(test::chart(8, 4));
    const Image other = solid({0.2f, 0.2f, 0.2f, 1}, 6, 5);
    struct Case {
        Image image;
        const char* name;
        KernelParams params;
        std::size_t inputCount;
        ImageSize size;
    };
    // Where a call leaves out trailing arguments, the expected keys still list them. The highlight
    // amount of 1.0 and the target neutral of {6500, 0} are therefore part of what the node must
    // carry, not something filled in at render time.
    const Case cases[] = {
        {filters::saturation(input, 0.5f), "saturation", {{"saturation", 0.5f}}, 1, {8, 4}},
        {filters::contrast(input, 1.2f), "contrast", {{"contrast", 1.2f}}, 1, {8, 4}},
        {filters::vibrance(input, -0.3f), "vibrance", {{"amount", -0.3f}}, 1, {8, 4}},
        {filters::blend(input, other, filters::BlendMode::screen, 0.7f), "screenBlend", {{"intensity", 0.7f}}, 2, {6, 5}},
        {filters::highlightShadowAdjust(input, 0.4f), "CIHighlightShadowAdjust",
         {{"inputShadowAmount", 0.4f}, {"inputHighlightAmount", 1.0f}}, 1, {8, 4}},
        {filters::hueAdjust(input, 0.25f), "CIHueAdjust", {{"inputAngle", 0.25f}}, 1, {8, 4}},
        {filters::sharpenLuminance(input, -1.5f, 2.0f), "CISharpenLuminance",
         {{"inputSharpness", -1.5f}, {"inputRadius", 2.0f}}, 1, {8, 4}},
        {filters::temperatureAndTint(input, {5000, 10}), "CITemperatureAndTint",
         {{"inputNeutral", Float2{5000, 10}}, {"inputTargetNeutral", Float2{6500, 0}}}, 1, {8, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The ASSERT leaves the test here, before node() is asked of a null image.
        ASSERT_FALSE(c.image.isNull());
        EXPECT_EQ(c.image.node().kind, NodeKind::builtin);
        EXPECT_EQ(c.image.node().name, c.name);
        // The whole map is compared, so an extra or missing key fails as well as a wrong value.
        EXPECT_EQ(c.image.node().params, c.params);
        // This has to be an ASSERT because inputs[0] is indexed just below.
        ASSERT_EQ(c.image.node().inputs.size(), c.inputCount);
        EXPECT_TRUE(c.image.node().inputs[0].isSameImage(input));
        EXPECT_EQ(c.image.size(), c.size);
    }
}

// A null image is the one sign of refusal, and it has to come when the filter is built, since
// nothing is rendered here. Missing inputs, NaN, infinities of either sign, a zero radius and a
// zero temperature are all refused.
TEST(BuiltinAdjustments, yieldNothingWithoutAnInputOrForUnusableValues) {
    const Image input = solid({0.5f, 0.5f, 0.5f, 1});
    const float nan = NAN, inf = INFINITY;
    const Image results[] = {
        filters::saturation(Image(), 1.0f),
        filters::saturation(input, nan),
        filters::contrast(input, inf),
        filters::vibrance(input, nan),
        filters::blend(input, Image(), filters::BlendMode::screen),
        filters::blend(input, input, filters::BlendMode::screen, nan),
        filters::highlightShadowAdjust(input, nan),
        filters::highlightShadowAdjust(input, 0.5f, -inf),
        filters::hueAdjust(input, inf),
        filters::sharpenLuminance(input, nan),
        filters::sharpenLuminance(input, 1.0f, 0.0f),
        filters::sharpenLuminance(input, 1.0f, nan),
        filters::temperatureAndTint(input, {0, 0}),
        filters::temperatureAndTint(input, {nan, 0}),
        filters::temperatureAndTint(input, {6500, 0}, {6500, inf}),
    };
    // The number printed is the position in the list above, counted from 0: case 4 is the blend
    // without a second image, case 10 the zero radius.
    for (std::size_t i = 0; i < std::size(results); ++i) EXPECT_TRUE(results[i].isNull()) << "case " << i;
}

// One row of the table below: in fills a solid image, filter is applied to it, and check gets the
// colour that went in together with the pixel that came out, so an expectation can be written
// relative to the input.
struct RenderCase {
    const char* what;
    Float4 in;
    std::function<Image(const Image&)> filter;
    std::function<void(Float4 in, Float4 out)> check;
};

TEST(BuiltinAdjustments, renderTheModelledMaths) {
    // It uses EXPECT, so a wrong channel does not hide the ones after it. The check lambdas
    // capture it by reference, so it must be declared before cases and live at least as long.
    const auto near = [](float a, float b, float tol = 1e-5f) { EXPECT_NEAR(a, b, tol); };
    const Float4 colour{0.6f, 0.3f, 0.1f, 0.8f};
    const std::vector<RenderCase> cases = {
        {"saturation 0 is the grey of equal luminance", colour, [](const Image& i) { return filters::saturation(i, 0); },
         [&](Float4 in, Float4 out) {
             // Each colour channel must land on the input's luma, 0.3493 for this colour, and
             // alpha must come through unchanged.
             for (int c = 0; c < 3; ++c) near(out[c], luma(in));
             near(out[3], in[3]);
         }},
        {"saturation 2 doubles the distance from grey", colour,
         [](const Image& i) { return filters::saturation(i, 2); },
         [&](Float4 in, Float4 out) {
             // Red goes from 0.6 to 0.3493 + 2 * 0.2507 = 0.8507, and blue from 0.1 to 0.3493 - 2
             // * 0.2493 = -0.1493. The row therefore also requires that negative results are kept:
             // clamping blue at 0 would fail it.
             for (int c = 0; c < 3; ++c) near(out[c] - luma(in), 2 * (in[c] - luma(in)));
         }},
        {"contrast pivots on linear 0.25", {0.25f, 0.5f, 0.1f, 1}, [](const Image& i) { return filters::contrast(i, 1.25f); },
         [&](Float4, Float4 out) {
             // Just the pivot has an exact expectation. The other two channels check the
             // direction, up above the pivot and down below it, so the shape of the curve is left
             // open.
             near(out[0], 0.25f);
             EXPECT_GT(out[1], 0.5f);
             EXPECT_LT(out[2], 0.1f);
         }},
        {"contrast 1 is the identity", colour, [](const Image& i) { return filters::contrast(i, 1); },
         [&](Float4 in, Float4 out) { for (int c = 0; c < 4; ++c) near(out[c], in[c]); }},
        {"vibrance leaves grey alone", {0.4f, 0.4f, 0.4f, 1}, [](const Image& i) { return filters::vibrance(i, 1); },
         [&](Float4 in, Float4 out) { for (int c = 0; c < 4; ++c) near(out[c], in[c]); }},
        {"screen of halves is three quarters", {0.5f, 0.5f, 0.5f, 1},
         [](const Image& i) { return filters::blend(i, solid({0.5f, 0.0f, 1.0f, 1}), filters::BlendMode::screen); },
         [&](Float4, Float4 out) {
             // Screen is 1 - (1 - a)(1 - b). With a = 0.5 the three values of b cover the middle
             // and both ends: 0.5 gives 0.75, 0 leaves a at 0.5, and 1 gives 1.
             near(out[0], 0.75f);
             near(out[1], 0.5f);
             near(out[2], 1.0f);
             near(out[3], 1.0f);
         }},
        {"screen at intensity 0.5 is half way", {0.5f, 0.5f, 0.5f, 1},
         [](const Image& i) { return filters::blend(i, solid({0.5f, 0.5f, 0.5f, 1}), filters::BlendMode::screen, 0.5f); },
         [&](Float4, Float4 out) { near(out[0], 0.625f); }},
        {"screen of a transparent source keeps the backdrop", {0.9f, 0.9f, 0.9f, 0},
         [](const Image& i) { return filters::blend(i, solid({0.2f, 0.3f, 0.4f, 1}), filters::BlendMode::screen); },
         [&](Float4, Float4 out) {
             // The source still holds 0.9 in its colour channels although its alpha is 0. A blend
             // that ignored alpha would give 1 - 0.1 * 0.8 = 0.92 for red instead of the
             // backdrop's 0.2.
             near(out[0], 0.2f);
             near(out[2], 0.4f);
         }},
        {"shadows lift a dark colour and keep its hue", {0.02f, 0.01f, 0.005f, 1},
         [](const Image& i) { return filters::highlightShadowAdjust(i, 1); },
         [&](Float4 in, Float4 out) {
             // Red must rise by more than half, from 0.02 to above 0.03, while green divided by
             // red stays at 0.5. Lifting the channels by one common factor keeps that ratio;
             // adding the same amount to each would not.
             EXPECT_GT(out[0], in[0] * 1.5f);
             near(out[1] / out[0], in[1] / in[0]);
         }},
        {"highlight amount below 1 darkens a light grey", {0.6f, 0.6f, 0.6f, 1},
         [](const Image& i) { return filters::highlightShadowAdjust(i, 0, 0); },
         [&](Float4 in, Float4 out) { EXPECT_LT(out[0], in[0] - 0.02f); }},
        {"a third of a turn carries red to green", {1, 0, 0, 1},
         [](const Image& i) { return filters::hueAdjust(i, 2 * std::numbers::pi_v<float> / 3); },
         [&](Float4, Float4 out) {
             // Turning by 120 degrees about the grey axis moves each primary onto the next one.
             // The result also fixes the sense of the angle, because a turn the other way would
             // carry red to blue.
             near(out[0], 0);
             near(out[1], 1);
             near(out[2], 0);
         }},
        {"hue rotation keeps grey", {0.3f, 0.3f, 0.3f, 1}, [](const Image& i) { return filters::hueAdjust(i, 1.0f); },
         [&](Float4 in, Float4 out) { for (int c = 0; c < 3; ++c) near(out[c], in[c]); }},
        {"equal neutrals change nothing", colour, [](const Image& i) { return filters::temperatureAndTint(i, {5000, 20}, {5000, 20}); },
         [&](Float4 in, Float4 out) { for (int c = 0; c < 4; ++c) near(out[c], in[c]); }},
        {"a bluer neutral warms the picture", {0.5f, 0.5f, 0.5f, 1},
         [](const Image& i) { return filters::temperatureAndTint(i, {11000, 0}); },
         [&](Float4, Float4 out) { EXPECT_GT(out[0], out[2] * 1.2f); }},
        {"a warmer neutral cools it", {0.5f, 0.5f, 0.5f, 1},
         [](const Image& i) { return filters::temperatureAndTint(i, {4000, 0}); },
         [&](Float4, Float4 out) { EXPECT_LT(out[0], out[2]); }},
        {"a greener neutral turns grey magenta", {0.5f, 0.5f, 0.5f, 1},
         [](const Image& i) { return filters::temperatureAndTint(i, {6500, 40}); },
         [&](Float4, Float4 out) {
             // Green has to fall below both red and blue. Comparing it with one of them alone
             // would also pass for a plain shift between warm and cool.
             EXPECT_LT(out[1], out[0]);
             EXPECT_LT(out[1], out[2]);
         }},
    };
    for (const RenderCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The filtered image is checked for null before the render, and SCOPED_TRACE names the row
        // in any failure, which the shared near lambda could not do by itself.
        const Image filtered = c.filter(solid(c.in));
        ASSERT_FALSE(filtered.isNull());
        c.check(c.in, renderedPixel(filtered));
    }
}

// Red minus blue stands in for colourfulness, and a gain of 1 means no change. The muted colour
// starts at 0.45 - 0.35 = 0.1 and must exceed 0.15; the vivid one starts at 0.85 and must grow
// too, but stay under 0.85 * 1.2 = 1.02.
TEST(BuiltinAdjustments, vibranceMovesMutedColoursMoreThanVividOnes) {
    const Float4 muted{0.45f, 0.4f, 0.35f, 1}, vivid{0.9f, 0.1f, 0.05f, 1};
    const auto spread = [](Float4 p) { return p[0] - p[2]; };
    const float mutedGain = spread(renderedPixel(filters::vibrance(solid(muted), 1))) / spread(muted);
    const float vividGain = spread(renderedPixel(filters::vibrance(solid(vivid), 1))) / spread(vivid);
    EXPECT_GT(mutedGain, 1.5f);
    EXPECT_LT(vividGain, 1.2f);
    EXPECT_GT(vividGain, 1.0f);
}

// A vertical edge between two colours of equal chroma difference.
Image edge(int w = 24, int h = 4) {
    // All three channels step up by the same 0.6, so red minus green and red minus blue are 0.1 on
    // both sides. That constant is what the chroma checks below rely on.
    return Image::fromPixels(test::makeBuffer(w, h, [&](int x, int) {
        return x < w / 2 ? Float4{0.2f, 0.1f, 0.1f, 1} : Float4{0.8f, 0.7f, 0.7f, 1};
    }));
}

TEST(BuiltinAdjustments, sharpenLuminanceSharpensOrSoftensAnEdgeWithoutTouchingChroma) {
    // With w = 24 these are columns 11 and 12, the last one of the dark side and the first one of
    // the bright side. They must match the w / 2 split in edge.
    const int w = 24, left = w / 2 - 1, right = w / 2;
    const PixelBuffer original = test::exactContext()->render(edge());
    const PixelBuffer sharp = test::exactContext()->render(filters::sharpenLuminance(edge(), 1.0f, 1.69f));
    // A negative sharpness softens. The amount goes beyond -1, where simply adding that multiple
    // of the detail would pass the blurred value, so the range check below has something to catch.
    const PixelBuffer soft = test::exactContext()->render(filters::sharpenLuminance(edge(), -2.0f, 1.69f));
    const auto step = [&](const PixelBuffer& b) { return b.pixel(right, 1)[1] - b.pixel(left, 1)[1]; };
    // The original step in green is 0.7 - 0.1 = 0.6, so the sharpened step must exceed 0.72 and
    // the softened one must stay below 0.48.
    EXPECT_GT(step(sharp), step(original) * 1.2f);
    EXPECT_LT(step(soft), step(original) * 0.8f);
    // Softening moves toward the blur and never past it: no overshoot beyond the flat sides.
    for (int x = 0; x < w; ++x) {
        EXPECT_GE(soft.pixel(x, 1)[1], 0.1f - 1e-5f);
        EXPECT_LE(soft.pixel(x, 1)[1], 0.7f + 1e-5f);
    }
    // Flat areas far from the edge are untouched, and red - green stays what it was everywhere.
    test::expectPixel(sharp, 0, 1, {0.2f, 0.1f, 0.1f, 1}, 1e-5f);
    // Adding one luminance change to all channels cancels out in a difference between two of them.
    // The sharp image is tested on red minus green and the soft one on red minus blue, so both
    // pairs get covered.
    for (int x = 0; x < w; ++x) {
        EXPECT_NEAR(sharp.pixel(x, 1)[0] - sharp.pixel(x, 1)[1], 0.1f, 1e-5f);
        EXPECT_NEAR(soft.pixel(x, 1)[0] - soft.pixel(x, 1)[2], 0.1f, 1e-5f);
    }
}

TEST(BuiltinAdjustments, sharpenLuminanceMatchesUnsharpMaskingByAGaussianAcrossBands) {
    // Tall enough for many bands of the parallel render; detail everywhere.
    const Image input = Image::fromPixels(test::makeBuffer(37, 300, [](int x, int y) {
        // Cells of 3 by 5 pixels alternate between 0.8 and 0.1. Blue stays at 0.25, so the cells
        // differ in chroma as well as in brightness, and using one channel in place of luminance
        // would show.
        const float v = ((x / 3 + y / 5) % 2) ? 0.8f : 0.1f;
        return Float4{v, 0.5f * v, 0.25f, 1};
    }));
    const PixelBuffer original = test::exactContext()->render(input);
    // The blur must use the same 2.5 as the sharpening radius, since the expected value is built
    // from it.
    const PixelBuffer blurred = test::exactContext()->render(filters::gaussianBlur(input, 2.5f));
    const PixelBuffer sharp = test::exactContext()->render(filters::sharpenLuminance(input, 0.8f, 2.5f));
    float worst = 0;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 37; ++x) {
            const float* p = original.pixel(x, y);
            // The expected detail is the amount times the pixel's luma less the blurred pixel's
            // luma. A blur is linear, so the luma of the blurred colour equals the blur of the
            // luma, and the order of the two steps does not matter here. The one detail value is
            // then added to green.
            const float detail = 0.8f * (0.2126f * p[0] + 0.7152f * p[1] + 0.0722f * p[2] -
                                        (0.2126f * blurred.pixel(x, y)[0] + 0.7152f * blurred.pixel(x, y)[1] +
                                         0.0722f * blurred.pixel(x, y)[2]));
            // Keeping the largest error gives one figure to judge at the end instead of up to
            // 11100 separate failures.
            worst = std::max(worst, std::fabs(sharp.pixel(x, y)[1] - (p[1] + detail)));
        }
    EXPECT_LT(worst, 3e-3f); // the reference blur reaches 4 sigma, this one 3
}

// The vector blur takes thirty-two, then eight outputs at a time, then one:
// every output, along a row or down a column, is the centre tap's product
// then each symmetric pair's multiply-add in turn, whichever of them it falls in.
TEST(BuiltinAdjustments, sharpenBlurGivesEveryOutputItsOwnSumsInTheirOrder) {
    if (!cpuHasAvx2Fma()) GTEST_SKIP() << "no AVX2";
    // A reach of 4 needs 2 * 4 + 1 = 9 taps, and they must be symmetric, because the sums below
    // use one weight for both samples of a pair.
    const int reach = 4;
    const float taps[] = {0.02f, 0.06f, 0.12f, 0.2f, 0.2f, 0.2f, 0.12f, 0.06f, 0.02f};
    // The counts exercise the group sizes alone and combined: 7 is all singles, 31 is three eights
    // and seven singles, 41 is 32 + 8 + 1, and 77 is two groups of 32, one of eight and five
    // singles. Stride 1 reads along a row; a stride of count reads down the columns of an image
    // that wide.
    for (int count : {7, 8, 31, 32, 41, 77})
        for (std::size_t stride : {std::size_t{1}, std::size_t(count)}) {
            SCOPED_TRACE(std::to_string(count) + " outputs, stride " + std::to_string(stride));
            // Output i reads from index i up to i + 2 * reach * stride, so the last output ends
            // exactly on the last element. For 7 outputs at stride 7 that is 7 + 56 = 63 floats.
            std::vector<float> from(static_cast<std::size_t>(count) + 2 * reach * stride);
            // Every fifth value is far larger than the rest. Mixed magnitudes make the rounding
            // depend on the order of the additions, so a kernel that sums in another order has a
            // chance to show it.
            for (std::size_t i = 0; i < from.size(); ++i) from[i] = std::sin(float(i) * 0.61f) * (i % 5 == 0 ? 30.0f : 0.7f);
            // One slot more than the outputs holds -7 as a marker for writes past the end.
            std::vector<float> out(static_cast<std::size_t>(count) + 1, -7.0f);
            sharpen_avx2::convolve(from.data(), stride, taps, reach, out.data(), count);
            for (int i = 0; i < count; ++i) {
                const float* base = from.data() + i;
                // Base points at the first tap's sample, so the centre is reach strides further
                // on. The loop then works inwards from the outermost pair.
                float sum = taps[reach] * base[reach * stride];
                for (int k = 0; k < reach; ++k)
                    sum = std::fma(taps[k], base[k * stride] + base[(2 * reach - k) * stride], sum);
                // Equality is exact, which is why the reference uses std::fma: it rounds once per
                // step, where a separate multiply and add would round twice and could differ in
                // the last bit.
                ASSERT_EQ(out[static_cast<std::size_t>(i)], sum) << "output " << i;
            }
            EXPECT_EQ(out.back(), -7.0f); // nothing past the outputs
        }
}

// Lookup is by exact name: an unknown filter and a known one in lower case both give an empty
// result. A filter that is found starts with its default values already set.
TEST(CoreImageFilter, namedFiltersCarryCoreImageDefaultsAndTypedValues) {
    EXPECT_FALSE(CoreImageFilter::named("CIGlassLozenge"));
    EXPECT_FALSE(CoreImageFilter::named("cihueadjust"));

    auto sharpen = CoreImageFilter::named("CISharpenLuminance");
    ASSERT_TRUE(sharpen);
    EXPECT_EQ(sharpen->values(), (KernelParams{{"inputSharpness", 0.4f}, {"inputRadius", 1.69f}}));
    EXPECT_TRUE(sharpen->setValue("inputSharpness", std::int32_t{2})); // a number is fine for a float input
    EXPECT_FALSE(sharpen->setValue("inputSharpness", Float2{1, 2}));
    EXPECT_FALSE(sharpen->setValue("inputIntensity", 1.0f));
    // The integer 2 must have been stored as a float, so that later readers find the key's own
    // type. The two refused calls in between must not have changed it.
    EXPECT_EQ(sharpen->values().at("inputSharpness"), KernelParam{2.0f});

    auto temperature = CoreImageFilter::named("CITemperatureAndTint");
    ASSERT_TRUE(temperature);
    EXPECT_EQ(temperature->values().at("inputNeutral"), (KernelParam{Float2{6500, 0}}));
    EXPECT_TRUE(CoreImageFilter::named("CIHighlightShadowAdjust"));
    EXPECT_TRUE(CoreImageFilter::named("CIHueAdjust"));
}

// The wrapper puts the named filter's node inside a ciStep node, so there are two levels to check:
// the outer step with its colour space and size, and inside it the filter node with the angle and
// the original input.
TEST(CoreImageFilter, theUnaryWrapperRunsTheFilterAsOneStepOrYieldsNothing) {
    const Image input = Image::fromPixels(test::chart(8, 4));
    auto hue = *CoreImageFilter::named("CIHueAdjust");
    hue.setValue("inputAngle", 0.5f);
    CoreImageUnaryFilter wrapper(hue);
    EXPECT_TRUE(wrapper.outputImage().isNull()); // no input yet
    wrapper.inputImage = input;
    const Image out = wrapper.outputImage();
    ASSERT_FALSE(out.isNull());
    EXPECT_EQ(out.node().kind, NodeKind::ciStep);
    EXPECT_EQ(out.node().colorSpace, ColorSpace::extendedLinearSRGB);
    EXPECT_EQ(out.size(), input.size());
    const Image& body = out.node().inputs.at(0);
    EXPECT_EQ(body.node().name, "CIHueAdjust");
    EXPECT_EQ(body.node().params.at("inputAngle"), KernelParam{0.5f});
    EXPECT_TRUE(body.node().inputs.at(0).isSameImage(input));
    // The step adds no pass of its own.
    EXPECT_LT(test::maxDifference(test::exactContext()->render(out), test::exactContext()->render(body)), 1e-7f);

    // An unusable angle ends the same way as a missing input, with a null output image.
    wrapper.filter.setValue("inputAngle", NAN);
    EXPECT_TRUE(wrapper.outputImage().isNull());
}

// Asking for a format gives a node with the same name, parameters and input but another format.
TEST(OutputFormat, redeclaresTheFormatOfTheSameNode) {
    const Image source = Image::fromPixels(test::chart(4, 4));
    const Image blurred = filters::gaussianBlur(source, 2.0f);
    const Image half = withOutputFormat(blurred, PixelFormat::rgba16Float);
    EXPECT_EQ(half.node().format, PixelFormat::rgba16Float);
    EXPECT_EQ(half.node().name, blurred.node().name);
    EXPECT_EQ(half.node().params, blurred.node().params);
    EXPECT_TRUE(half.node().inputs.at(0).isSameImage(source));
    EXPECT_EQ(blurred.node().format, PixelFormat::unspecified); // the original is untouched
    // When the node already has the requested format, the very same image comes back instead of a
    // new equal one. An image made from pixels also comes back as it is, and null stays null.
    EXPECT_TRUE(withOutputFormat(half, PixelFormat::rgba16Float).isSameImage(half));
    EXPECT_TRUE(withOutputFormat(source, PixelFormat::rgba16Float).isSameImage(source));
    EXPECT_TRUE(withOutputFormat(Image(), PixelFormat::rgba16Float).isNull());
}

TEST(ChromaticAdaptation, mapsTheSourceWhiteOntoTheTargetWhite) {
    const auto identity = color::adaptationMatrix({6500, 0}, {6500, 0});
    ASSERT_TRUE(identity);
    // The nine entries are read as a 3 by 3 matrix, where indices 0, 4 and 8 form the diagonal;
    // those are the ones divisible by 4.
    for (int i = 0; i < 9; ++i) EXPECT_NEAR((*identity)[static_cast<std::size_t>(i)], i % 4 == 0 ? 1.0 : 0.0, 1e-12);
    // A negative temperature, a NaN tint and an infinite target each give an empty result, so
    // callers must test it before using the matrix.
    EXPECT_FALSE(color::adaptationMatrix({-5, 0}, {6500, 0}));
    EXPECT_FALSE(color::adaptationMatrix({6500, NAN}, {6500, 0}));
    EXPECT_FALSE(color::adaptationMatrix({6500, 0}, {INFINITY, 0}));
    // The tint moves the white off the locus by tint / 3000 along its normal.
    const auto onLocus = color::whiteUV(5000, 0), green = color::whiteUV(5000, 30);
    // A tint of 30 must move the point by 30 / 3000 = 0.01, and the next check fixes the
    // direction: positive tint raises the second coordinate.
    EXPECT_NEAR(std::hypot(green[0] - onLocus[0], green[1] - onLocus[1]), 0.01, 1e-9);
    EXPECT_GT(green[1], onLocus[1]);
    // Out-of-range temperatures use the ends of the approximation.
    EXPECT_EQ(color::whiteUV(100, 0), color::whiteUV(1000, 0));
}

TEST(ToneMath, fastCurvesMatchTheLibraryAndStayDefinedForAnyInput) {
    // The error is taken as a ratio because the values run from about 1e-6 to 1e6. Near x = -20
    // the result is about 9.5e-7, so an absolute tolerance of 1e-6 would accept even 0. The
    // logarithm below crosses 0 at x = 1, where a ratio would fail, so it uses an absolute one.
    for (float x = -20.0f; x <= 20.0f; x += 0.37f) EXPECT_NEAR(tone::fastExp2(x) / std::exp2(x), 1.0f, 1e-6f) << x;
    for (float x = 1e-6f; x < 100.0f; x *= 1.7f) EXPECT_NEAR(tone::fastLog2(x), std::log2(x), 2e-6f) << x;
    for (float x = 0.01f; x < 1.0f; x += 0.07f)
        for (float e : {1.0f, 1.5f, 3.0f, 4.0f}) EXPECT_NEAR(tone::fastPow01(x, e), std::pow(x, e), 2e-6f);
    // Zero and NaN both have to give exactly 0, so a bad pixel does not spread NaN through this
    // curve.
    EXPECT_EQ(tone::fastPow01(0.0f, 2.0f), 0.0f);
    EXPECT_EQ(tone::fastPow01(NAN, 2.0f), 0.0f);
    EXPECT_GT(tone::fastExp2(NAN), 0.0f); // the low clamp, not an undefined conversion
    EXPECT_TRUE(std::isfinite(tone::fastExp2(INFINITY)));
    EXPECT_EQ(tone::smoothstep(0.5f, 0.5f, 0.4f), 0.0f); // degenerate edges: a step, no division
    EXPECT_EQ(tone::smoothstep(0.5f, 0.5f, 0.5f), 1.0f);
}

} // namespace
} // namespace tw
