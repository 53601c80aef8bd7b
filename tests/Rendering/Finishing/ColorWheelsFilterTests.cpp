/*
 * Tests how wheel settings become kernel parameters and what the kernel then does to pixels. Each
 * wheel holds a hue in degrees, a strength and a luminance, and the filter packs the wheels into
 * one vector per property, with the hue converted to an Oklab angle in radians. The rendering
 * tests then check that neutral wheels change nothing, that a shadow tint stays in the shadows and
 * that luminance moves both ways.
 */
#include "Rendering/Finishing/ColorWheelsFilter.h"

#include "FinishingTestSupport.h"
#include "Rendering/Finishing/Oklab.h"

#include <cmath>
#include <limits>

namespace tw {
namespace {

using finishingtest::param;

TEST(ColorWheelsFilter, OklabHueAngles) {
    // The mapping is not linear: equal steps of 120 degrees cover about 2.119, 2.368 and 1.796
    // radians. Angles past pi wrap to negative ones, which is why 240 degrees gives -1.4102.
    EXPECT_NEAR(ColorWheelsFilter::oklabHueAngle(0), 0.3855f, 2e-4f);
    EXPECT_NEAR(ColorWheelsFilter::oklabHueAngle(120), 2.5049f, 2e-4f);
    EXPECT_NEAR(ColorWheelsFilter::oklabHueAngle(240), -1.4102f, 2e-4f);
    // Hues outside 0 to 360 wrap around, and NaN counts as hue 0.
    EXPECT_FLOAT_EQ(ColorWheelsFilter::oklabHueAngle(-30), ColorWheelsFilter::oklabHueAngle(330));
    EXPECT_FLOAT_EQ(ColorWheelsFilter::oklabHueAngle(720), ColorWheelsFilter::oklabHueAngle(0));
    EXPECT_FLOAT_EQ(ColorWheelsFilter::oklabHueAngle(std::numeric_limits<float>::quiet_NaN()),
                    ColorWheelsFilter::oklabHueAngle(0));
}

TEST(ColorWheelsFilter, ParametersInBandOrderWithNonFiniteAsZero) {
    ColorWheelsFilter filter;
    filter.shadows = {0, 0.5f, -0.25f};
    filter.highlights = {240, 1, std::numeric_limits<float>::infinity()};
    const KernelParams params = filter.parameters();
    // Shadows fill the first slot and highlights the third. The infinite luminance turns into 0 on
    // its own, while the strength of the same wheel stays 1.
    EXPECT_EQ(std::get<Float4>(params.at("strength")), (Float4{0.5f, 0, 1, 0}));
    EXPECT_EQ(std::get<Float4>(params.at("lums")), (Float4{-0.25f, 0, 0, 0}));
    EXPECT_FLOAT_EQ(std::get<Float4>(params.at("hues"))[2], ColorWheelsFilter::oklabHueAngle(240));

    EXPECT_FALSE(filter.outputImage());
    filter.inputImage = finishingtest::flat(2, 2, {0.5f, 0.5f, 0.5f, 1});
    const Image out = *filter.outputImage();
    EXPECT_EQ(out.node().name, "ColorWheelsFragment");
    EXPECT_EQ(param<Float4>(out, "strength"), (Float4{0.5f, 0, 1, 0}));
}

TEST(ColorWheelsFilter, NeutralWheelsRenderTheInput) {
    ColorWheelsFilter filter;
    filter.inputImage = finishingtest::imageOf(8, 1, [](int x, int) {
        return Float4{0.02f * x * x, 0.1f + 0.05f * x, 1.3f - 0.1f * x, 0.75f};
    });
    filter.midtones.hueDegrees = 123; // a hue without strength does nothing
    const PixelBuffer in = finishingtest::render(*filter.inputImage);
    const PixelBuffer out = finishingtest::render(*filter.outputImage());
    // Neutral wheels are judged by rendered values, with a tolerance that grows with the sample:
    // 2e-5 at 0 and 4.6e-5 at 1.3. The loop runs over all four channels, so alpha is covered too.
    for (std::size_t i = 0; i < in.rgba.size(); ++i) EXPECT_NEAR(out.rgba[i], in.rgba[i], 2e-5f * (1 + in.rgba[i])) << i;
}

TEST(ColorWheelsFilter, ShadowWheelTintsShadowsTowardItsHue) {
    ColorWheelsFilter filter;
    filter.inputImage = finishingtest::imageOf(2, 1, [](int x, int) {
        const float v = x == 0 ? 0.03f : 0.8f;
        return Float4{v, v, v, 1};
    });
    filter.shadows = {240, 1, 0};
    const PixelBuffer out = finishingtest::render(*filter.outputImage());
    auto hueOf = [&](int x) {
        const float* p = out.pixel(x, 0);
        const oklab::Vec3 lab = oklab::fromLinearSRGB(p[0], p[1], p[2]);
        // Grey has almost no chroma, so any chroma found here comes from the wheel. The hue angle
        // means little when chroma is near zero, so the bright pixel is judged by its chroma
        // alone.
        return std::pair{std::atan2(lab[2], lab[1]), std::hypot(lab[1], lab[2])};
    };
    const auto [darkHue, darkChroma] = hueOf(0);
    const auto [brightHue, brightChroma] = hueOf(1);
    EXPECT_NEAR(darkHue, ColorWheelsFilter::oklabHueAngle(240), 0.02f);
    EXPECT_GT(darkChroma, 0.05f);
    EXPECT_LT(brightChroma, 0.2f * darkChroma);
    (void)brightHue;
}

TEST(ColorWheelsFilter, GlobalLuminanceBrightensAndDarkensWithoutInverting) {
    ColorWheelsFilter filter;
    filter.inputImage = finishingtest::imageOf(2, 1, [](int x, int) {
        const float v = x == 0 ? 0.001f : 0.2f;
        return Float4{v, v, v, 1};
    });
    filter.global.luminance = 1;
    const PixelBuffer up = finishingtest::render(*filter.outputImage());
    EXPECT_GT(up.pixel(1, 0)[1], 0.2f);
    filter.global.luminance = -1;
    const PixelBuffer down = finishingtest::render(*filter.outputImage());
    EXPECT_LT(down.pixel(1, 0)[1], 0.2f);
    // The near-black pixel must stop at zero, since darkening by subtraction could push it below.
    EXPECT_GE(down.pixel(0, 0)[1], 0.0f);
}

} // namespace
} // namespace tw
