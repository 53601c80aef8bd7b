/*
 * Checks the blur filter at two levels. Some tests read the chain of kernel nodes that the filter
 * builds, with its steps, weights and pixel formats, and others render small patterns and compare
 * pixels. The filter returns no image without an input and the input itself when there is nothing
 * to blur. Otherwise it yields four passes, each reading the one before, which the helper walks
 * back from the output.
 */
#include "Rendering/Finishing/MTIBlurEffectFilter.h"

#include "FinishingTestSupport.h"

#include <cmath>
#include <limits>
#include <numeric>

namespace tw {
namespace {

using finishingtest::param;

MTIBlurEffectFilter filterOver(const Image& input, std::int32_t mode, float strength) {
    MTIBlurEffectFilter filter;
    filter.inputImage = input;
    filter.mode = mode;
    filter.strength = strength;
    return filter;
}

// The passes from the output back to the input, first pass first.
std::vector<Image> passes(const Image& output) {
    std::vector<Image> chain;
    // The walk follows the first input of each kernel node and stops at the first node of another
    // kind, the source image. Inserting at the front turns output-to-input order into running
    // order, so index 0 is the pass that reads the source.
    for (Image at = output; at.node().kind == NodeKind::kernel; at = at.node().inputs.front()) chain.insert(chain.begin(), at);
    return chain;
}

TEST(MTIBlurEffectFilter, NothingToDoReturnsTheInput) {
    const Image input = finishingtest::flat(8, 8, {0.5f, 0.5f, 0.5f, 1});
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    EXPECT_FALSE(MTIBlurEffectFilter{}.outputImage());
    // Too little strength, a negative one and non-finite ones are all treated as no blur. The
    // check is on image identity, so not even a pass that copies pixels may be added.
    for (float strength : {0.0f, -1.0f, 0.001f, nan, inf})
        EXPECT_TRUE(filterOver(input, MTIBlurEffectFilter::kSpin, strength).outputImage()->isSameImage(input)) << strength;
    auto badCentre = filterOver(input, MTIBlurEffectFilter::kMotion, 0.5f);
    // One non-finite component of the centre is enough to switch the blur off.
    badCentre.centre = {nan, 0.5f};
    EXPECT_TRUE(badCentre.outputImage()->isSameImage(input));
    auto badRadius = filterOver(input, MTIBlurEffectFilter::kZoom, 0.5f);
    badRadius.radius = inf;
    EXPECT_TRUE(badRadius.outputImage()->isSameImage(input));
}

TEST(MTIBlurEffectFilter, FourPassesWithGrowingSteps) {
    auto filter = filterOver(finishingtest::flat(40, 20, {0.5f, 0.5f, 0.5f, 1}), MTIBlurEffectFilter::kMotion, 2.0f);
    // The direction counts in turns: 0.25 is a quarter turn, which gives the unit vector (0, 1)
    // expected below.
    filter.direction = 0.25f;
    filter.radius = 0.5f;
    filter.centre = {0.25f, 0.75f};
    filter.outputPixelFormat = PixelFormat::rgba8Unorm;
    const std::vector<Image> chain = passes(*filter.outputImage());
    ASSERT_EQ(chain.size(), 4u);
    const float b = 0.206f; // strength 2 behaves as 1
    // The steps grow from the first pass to the last, about 0.0004, 0.0032, 0.0032 and 0.0258 for
    // b = 0.206.
    const float steps[] = {b / 512, b / 64, b / 64, b / 8};
    for (std::size_t i = 0; i < 4; ++i) {
        const Image& pass = chain[i];
        EXPECT_EQ(pass.node().name, "blur_effect_fragment");
        EXPECT_EQ(pass.size(), (ImageSize{40, 20}));
        // Earlier passes stay in half float, and the requested format applies to the last pass
        // alone. The second flag marks that same pass.
        EXPECT_EQ(pass.node().format, i == 3 ? PixelFormat::rgba8Unorm : PixelFormat::rgba16Float);
        EXPECT_EQ(param<std::int32_t>(pass, "mode"), 0);
        const Float4 shape = param<Float4>(pass, "shape");
        EXPECT_FLOAT_EQ(shape[0], 2.0f);
        EXPECT_FLOAT_EQ(shape[1], steps[i]);
        EXPECT_FLOAT_EQ(shape[2], 0.225f);
        EXPECT_FLOAT_EQ(shape[3], 0.6f);
        EXPECT_EQ(param<Float4>(pass, "flags"), (Float4{0, i == 3 ? 1.0f : 0.0f, 0, 0}));
        EXPECT_EQ(param<Float2>(pass, "centre"), (Float2{0.25f, 0.75f}));
        const Float2 dir = param<Float2>(pass, "direction");
        EXPECT_NEAR(dir[0], 0.0f, 1e-6f);
        EXPECT_NEAR(dir[1], 1.0f, 1e-6f);
    }
    // The first pass weighs its taps evenly: eight taps at 0.125 each add up to 1, and this vector
    // holds the first four.
    EXPECT_EQ(param<Float4>(chain[0], "weightsLo"), (Float4{0.125f, 0.125f, 0.125f, 0.125f}));
}

TEST(MTIBlurEffectFilter, GaussianWeightsAreNormalisedAndSymmetric) {
    for (std::int32_t mode : {MTIBlurEffectFilter::kMotion, MTIBlurEffectFilter::kSpin}) {
        const auto w = MTIBlurEffectFilter::tapWeights(mode, true);
        EXPECT_NEAR(std::accumulate(w.begin(), w.end(), 0.0f), 1.0f, 1e-6f);
        // Eight taps have no middle one, so tap j mirrors tap 7 - j and the largest weights sit at
        // 3 and 4.
        for (std::size_t j = 0; j < 4; ++j) EXPECT_FLOAT_EQ(w[j], w[7 - j]);
        EXPECT_GT(w[3], w[0]);
    }
    // The narrower Gaussian of spin and zoom puts less weight on the outer taps.
    EXPECT_LT(MTIBlurEffectFilter::tapWeights(MTIBlurEffectFilter::kSpin, true)[0],
              MTIBlurEffectFilter::tapWeights(MTIBlurEffectFilter::kMotion, true)[0]);
}

TEST(MTIBlurEffectFilter, MotionSmearsAnEdgeAlongItsDirectionOnly) {
    // A vertical edge: a horizontal blur spreads it, a vertical one leaves it.
    const Image edge = finishingtest::imageOf(64, 32, [](int x, int) {
        const float v = x < 32 ? 0.0f : 1.0f;
        return Float4{v, v, v, 1};
    });
    auto horizontal = filterOver(edge, MTIBlurEffectFilter::kMotion, 1.0f);
    auto vertical = horizontal;
    vertical.direction = 0.25f;
    const PixelBuffer h = finishingtest::render(*horizontal.outputImage());
    const PixelBuffer v = finishingtest::render(*vertical.outputImage());
    // The edge lies between x = 31 and x = 32. Pixel 30 on the black side must gain light and
    // pixel 33 on the white side must lose some. The vertical blur averages equal values within a
    // column, so both keep theirs.
    EXPECT_GT(h.pixel(30, 16)[0], 0.05f);
    EXPECT_LT(h.pixel(33, 16)[0], 0.95f);
    EXPECT_NEAR(v.pixel(30, 16)[0], 0.0f, 1e-3f);
    EXPECT_NEAR(v.pixel(33, 16)[0], 1.0f, 1e-3f);
}

TEST(MTIBlurEffectFilter, UnblurredAreaAroundTheCentreStaysSharp) {
    const Image stripes = finishingtest::imageOf(64, 64, [](int x, int y) {
        // Integer division makes blocks of 2 by 2 pixels that alternate in both directions, so a
        // blur along any path near the corner mixes black and white.
        const float v = ((x / 2 + y / 2) % 2) ? 1.0f : 0.0f;
        return Float4{v, v, v, 1};
    });
    auto spin = filterOver(stripes, MTIBlurEffectFilter::kSpin, 1.0f);
    spin.radius = 0.3f;
    const PixelBuffer in = finishingtest::render(stripes);
    const PixelBuffer out = finishingtest::render(*spin.outputImage());
    EXPECT_NEAR(out.pixel(32, 32)[0], in.pixel(32, 32)[0], 1e-3f);
    float cornerChange = 0;
    // Summing over six pixels tests the corner as a whole, since a single pixel might happen to
    // keep its value.
    for (int x = 0; x < 6; ++x) cornerChange += std::fabs(out.pixel(x, 2)[0] - in.pixel(x, 2)[0]);
    EXPECT_GT(cornerChange, 0.5f);
}

} // namespace
} // namespace tw
