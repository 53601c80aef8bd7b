#include "Platform/Image/ColorCurvesFilter.h"

#include "ImageTestSupport.h"
#include "Platform/Image/ColorSpaceMath.h"

#include <limits>
#include <vector>

namespace tw {
namespace {

std::vector<float> tables(int n, float (*red)(float), float (*green)(float), float (*blue)(float)) {
    std::vector<float> data;
    for (int i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / (n - 1);
        data.insert(data.end(), {red(t), green(t), blue(t)});
    }
    return data;
}

float same(float t) { return t; }
float invert(float t) { return 1 - t; }
float half(float t) { return 0.5f * t; }

TEST(ColorCurvesFilter, BuildsOneNodeOrNothing) {
    const Image input = Image::fromPixels(test::chart(4, 4));
    const auto data = tables(256, same, same, same);
    const Image out = filters::colorCurves(input, data, {0, 1}, ColorSpace::itur709);
    EXPECT_EQ(out.node().name, "CIColorCurves");
    EXPECT_EQ(out.node().colorSpace, ColorSpace::itur709);
    EXPECT_EQ(std::get<Float2>(out.node().params.at("inputCurvesDomain")), (Float2{0, 1}));
    EXPECT_EQ(std::get<std::int32_t>(out.node().params.at("inputCurvesCount")), 256);

    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE(filters::colorCurves(Image(), data, {0, 1}, ColorSpace::itur709).isNull());
    EXPECT_TRUE(filters::colorCurves(input, std::vector<float>(767), {0, 1}, ColorSpace::itur709).isNull());
    EXPECT_TRUE(filters::colorCurves(input, std::vector<float>(3), {0, 1}, ColorSpace::itur709).isNull());
    EXPECT_TRUE(filters::colorCurves(input, data, {0.5f, 0.5f}, ColorSpace::itur709).isNull());
    EXPECT_TRUE(filters::colorCurves(input, data, {0, nan}, ColorSpace::itur709).isNull());
}

TEST(ColorCurvesFilter, LooksEachChannelUpInItsSpace) {
    const Image input = Image::fromPixels(test::makeBuffer(3, 1, [](int x, int) {
        const float v = color::bt709Decode(0.25f * (x + 1));
        return Float4{v, v, v, 0.5f};
    }));
    const auto context = test::exactContext();
    const PixelBuffer out =
        context->render(filters::colorCurves(input, tables(256, same, invert, half), {0, 1}, ColorSpace::itur709));
    for (int x = 0; x < 3; ++x) {
        const float e = 0.25f * (x + 1);
        test::expectPixel(out, x, 0, {color::bt709Decode(e), color::bt709Decode(1 - e), color::bt709Decode(0.5f * e), 0.5f}, 2e-4f);
    }

    // In linear light the table reads the linear values; beyond the domain the ends hold.
    const Image wide = Image::fromPixels(test::makeBuffer(2, 1, [](int x, int) {
        return x == 0 ? Float4{0.5f, -1, 2, 1} : Float4{std::numeric_limits<float>::quiet_NaN(), 0, 0, 1};
    }));
    const PixelBuffer linear =
        context->render(filters::colorCurves(wide, tables(2, invert, invert, invert), {0, 1}, ColorSpace::extendedLinearSRGB));
    test::expectPixel(linear, 0, 0, {0.5f, 1, 0, 1});
    EXPECT_EQ(linear.pixel(1, 0)[0], 1.0f);
}

} // namespace
} // namespace tw
