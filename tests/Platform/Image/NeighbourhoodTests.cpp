#include "Platform/CV/GaussianBlur.h"
#include "Platform/Image/Filters.h"

#include "ImageTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace tw {
namespace {

PixelBuffer impulse(int w, int h, int x, int y) {
    return test::makeBuffer(w, h, [&](int px, int py) { return Float4{px == x && py == y ? 1.0f : 0.0f, 0, 0, 1}; });
}

TEST(Neighbourhood, gaussianBlurOfAnImpulseSumsToOneAndIsSeparable) {
    // The impulse sits across band boundaries of the parallel render.
    const int w = 64, h = 300, cx = 30, cy = 150;
    const PixelBuffer out = test::exactContext()->render(filters::gaussianBlur(Image::fromPixels(impulse(w, h, cx, cy)), 3.0f));
    double sum = 0.0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) sum += out.pixel(x, y)[0];
    EXPECT_NEAR(sum, 1.0, 1e-4);
    const float centre = out.pixel(cx, cy)[0];
    EXPECT_NEAR(centre, 1.0f / (2 * 3.14159265f * 9.0f), 1e-3f);
    for (int d : {1, 4, 9})
        for (int e : {2, 7}) {
            // g(dx) g(dy) = g(dx) g(0) * g(0) g(dy) / g(0)^2
            const float expected = out.pixel(cx + d, cy)[0] * out.pixel(cx, cy + e)[0] / centre;
            EXPECT_NEAR(out.pixel(cx + d, cy + e)[0], expected, 1e-6f) << d << ", " << e;
            EXPECT_NEAR(out.pixel(cx - d, cy - e)[0], expected, 1e-6f) << d << ", " << e;
        }
    EXPECT_NEAR(out.pixel(0, 0)[3], 1.0f, 1e-6f); // clamped edges keep an opaque image opaque
}

TEST(Neighbourhood, bandedTwoPassBlurGivesExactlyTheWholeImageBlur) {
    // The render blurs rows, then columns, band by band and the columns in
    // strips (601 wide: three strips and a ragged one); a single-pixel side is
    // where OpenCV's own blur leaves a direction out.
    for (ImageSize size : {ImageSize{1, 1}, ImageSize{1, 40}, ImageSize{40, 1}, ImageSize{61, 300}, ImageSize{601, 45}})
        for (float sigma : {0.5f, 3.0f, 12.0f}) {
            SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height) + " sigma " + std::to_string(sigma));
            const PixelBuffer input = test::makeBuffer(size.width, size.height, [](int x, int y) {
                return Float4{std::sin(x * 0.7f + y * 0.3f) * 3.0f, float(x % 5), float(y % 7) - 2.0f, 0.5f};
            });
            PixelBuffer whole(size.width, size.height);
            cvops::gaussianBlur({input.rgba.data(), size.width, size.height, std::size_t(size.width) * 4},
                                {whole.rgba.data(), std::size_t(size.width) * 4, 0, 0, size.width, size.height}, sigma);
            const PixelBuffer banded = test::exactContext()->render(filters::gaussianBlur(Image::fromPixels(input), sigma));
            EXPECT_EQ(std::memcmp(banded.rgba.data(), whole.rgba.data(), whole.rgba.size() * sizeof(float)), 0);
        }
}

TEST(Neighbourhood, resamplersProduceTheirSizeAndKeepFlatAndLinearImages) {
    const PixelBuffer ramp = test::makeBuffer(120, 90, [](int x, int y) { return Float4{0.4f, x / 119.0f, y / 89.0f, 1}; });
    const Image input = Image::fromPixels(ramp);
    struct Case {
        const char* name;
        Image image;
        ImageSize size;
    };
    const std::vector<Case> cases = {{"lanczos down", filters::lanczosScale(input, 0.25f), {30, 23}},
                                     {"lanczos aspect", filters::lanczosScale(input, 0.5f, 1.5f), {90, 45}},
                                     {"lanczos up", filters::lanczosScale(input, 2.0f), {240, 180}},
                                     {"bilinear", filters::resample(input, {37, 250}), {37, 250}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(c.image.size(), c.size);
        const PixelBuffer out = test::exactContext()->render(c.image);
        ASSERT_EQ(out.width, c.size.width);
        ASSERT_EQ(out.height, c.size.height);
        // Away from the clamped edges a ramp stays the ramp sampled at the mapped centre.
        for (int y = 4; y < c.size.height - 4; y += 3)
            for (int x = 4; x < c.size.width - 4; x += 3) {
                const float sx = (x + 0.5f) * 120.0f / c.size.width - 0.5f;
                const float sy = (y + 0.5f) * 90.0f / c.size.height - 0.5f;
                const float* p = out.pixel(x, y);
                ASSERT_NEAR(p[0], 0.4f, 1e-5f);
                ASSERT_NEAR(p[1], sx / 119.0f, 2e-3f) << x << ", " << y;
                ASSERT_NEAR(p[2], sy / 89.0f, 2e-3f) << x << ", " << y;
                ASSERT_NEAR(p[3], 1.0f, 1e-5f);
            }
    }
}

TEST(Neighbourhood, perspectiveWarpMapsOutputPixelsToSourcePositions) {
    const PixelBuffer chart = test::chart(40, 30);
    const Image shifted = filters::perspectiveWarp(Image::fromPixels(chart), {40, 30}, {1, 0, 5, 0, 1, -3, 0, 0, 1});
    const PixelBuffer out = test::exactContext()->render(shifted);
    const float* src = chart.pixel(15, 7);
    test::expectPixel(out, 10, 10, {src[0], src[1], src[2], src[3]}, 1e-5f);
    test::expectPixel(out, 38, 1, {0, 0, 0, 0}); // outside the source
}

} // namespace
} // namespace tw
