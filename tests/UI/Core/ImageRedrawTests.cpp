/*
 * Checks the operations that redraw a picture: turning it upright, shrinking, fitting, conversion
 * to sRGB, flattening onto black, and rendering an image graph to pixels and a histogram. Small
 * synthetic buffers go through BitmapImage::make with a scale and an orientation, and the tests
 * read back size, metadata and single pixels. Stored pixels, shown orientation and points are
 * three different measures, and much of what is checked is which one an operation uses. Images
 * that need no work must come back as the same image.
 */
#include "UI/Core/ImageHistogram.h"
#include "UI/Core/ImageRedraw.h"
#include "UI/Core/RenderedImage.h"

#include "Platform/CV/Resampling.h"

#include <gtest/gtest.h>

#include <cmath>
#include <tuple>
#include <vector>

namespace tw {
namespace {

// The buffer is a flat run of four floats per pixel, so stepping by four writes one whole pixel at
// a time.
PixelBuffer filled(int width, int height, Float4 rgba) {
    PixelBuffer pixels(width, height);
    for (std::size_t i = 0; i < pixels.rgba.size(); i += 4) std::copy(rgba.begin(), rgba.end(), pixels.rgba.begin() + static_cast<std::ptrdiff_t>(i));
    return pixels;
}

// A 3 x 2 picture whose pixels are told apart by their red value: 0.0, 0.1, ... row by row.
PixelBuffer numbered() {
    PixelBuffer pixels(3, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) pixels.pixel(x, y)[0] = 0.1f * static_cast<float>(y * 3 + x), pixels.pixel(x, y)[3] = 1;
    return pixels;
}

// Rounding to tenths removes float noise, so the lists can be compared exactly with the numbers in
// the tables.
std::vector<float> reds(const PixelBuffer& pixels) {
    std::vector<float> out;
    for (std::size_t i = 0; i < pixels.rgba.size(); i += 4) out.push_back(std::round(pixels.rgba[i] * 10) / 10);
    return out;
}

TEST(ImageOrientationTest, ExifNumbersAndUprightPixels) {
    struct Case {
        ImageOrientation orientation;
        int exif;
        int width, height;
        std::vector<float> upright;
    };
    // The stored rows are 0 .1 .2 and .3 .4 .5. Turned left, the first upright row is .2 .5, the
    // last stored column read downwards; turned right it is .3 0, the first column read upwards.
    // The four orientations that swap the axes show 2 x 3 instead of 3 x 2.
    const std::vector<Case> cases{
        {ImageOrientation::up, 1, 3, 2, {0, .1f, .2f, .3f, .4f, .5f}},
        {ImageOrientation::down, 3, 3, 2, {.5f, .4f, .3f, .2f, .1f, 0}},
        {ImageOrientation::left, 8, 2, 3, {.2f, .5f, .1f, .4f, 0, .3f}},
        {ImageOrientation::right, 6, 2, 3, {.3f, 0, .4f, .1f, .5f, .2f}},
        {ImageOrientation::upMirrored, 2, 3, 2, {.2f, .1f, 0, .5f, .4f, .3f}},
        {ImageOrientation::downMirrored, 4, 3, 2, {.3f, .4f, .5f, 0, .1f, .2f}},
        {ImageOrientation::leftMirrored, 5, 2, 3, {0, .3f, .1f, .4f, .2f, .5f}},
        {ImageOrientation::rightMirrored, 7, 2, 3, {.5f, .2f, .4f, .1f, .3f, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(exifOrientation(c.orientation), c.exif);
        EXPECT_EQ(imageOrientation(c.exif), c.orientation);
        const auto image = BitmapImage::make(numbered(), 2.0, c.orientation);
        // Size is in points and follows the shown orientation: with scale 2 an upright 3 x 2
        // picture measures 1.5 x 1, a turned one 1 x 1.5.
        EXPECT_EQ(image.size(), (PointSize{c.width / 2.0, c.height / 2.0})) << c.exif;
        const PixelBuffer upright = uprightPixels(image);
        EXPECT_EQ(upright.width, c.width);
        EXPECT_EQ(reds(upright), c.upright) << c.exif;
    }
    EXPECT_EQ(imageOrientation(0), std::nullopt);
    EXPECT_EQ(imageOrientation(9), std::nullopt);
}

TEST(DownscaledTest, SameImageUnlessLargerElseUprightOverBlackAtScaleOne) {
    const auto image = BitmapImage::make(filled(400, 200, {1, 1, 1, 0}), 2.0, ImageOrientation::right);
    // 200 x 100 pixels at scale 2, shown turned: 100 x 200 points.
    EXPECT_TRUE(downscaled(image, 200).isSameImage(image));
    // A limit above the longest side must not enlarge the picture.
    EXPECT_TRUE(downscaled(image, 500).isSameImage(image));

    // The longest shown side goes from 200 points to 50, a quarter, so 100 x 200 points become 25
    // x 50. The result has scale 1, so these are pixels as well.
    const auto small = downscaled(image, 50);
    EXPECT_EQ(small.pixelWidth(), 25);
    EXPECT_EQ(small.pixelHeight(), 50);
    EXPECT_EQ(small.scale, 1.0);
    EXPECT_EQ(small.orientation, ImageOrientation::up);
    // Transparent white drawn over black is black.
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(small.pixels->pixel(10, 20)[c], c == 3 ? 1.0f : 0.0f, 1e-6) << c;
}

TEST(AspectFittedTest, FitsTheBoxUpOrDownKeepingTransparency) {
    const auto image = BitmapImage::make(filled(100, 50, {0.5f, 0.25f, 1, 0.5f}));
    // The smaller of the two ratios wins: for 400 x 400 these are 4 and 8, which gives 400 x 200,
    // and in the 30 x 400 box the width decides, giving 30 x 15. The last number pair is in
    // pixels, so scale 2 doubles it while the size in points stays 400 x 200.
    const std::vector<std::tuple<double, double, double, int, int>> cases{
        {400, 400, 1, 400, 200}, {200, 200, 1, 200, 100}, {30, 400, 1, 30, 15}, {400, 400, 2, 800, 400}};
    for (const auto& [w, h, scale, pw, ph] : cases) {
        const auto fitted = aspectFitted(image, w, h, scale);
        EXPECT_EQ(fitted.pixelWidth(), pw);
        EXPECT_EQ(fitted.pixelHeight(), ph);
        EXPECT_EQ(fitted.size(), (PointSize{pw / scale, ph / scale}));
    }
    const auto fitted = aspectFitted(image, 400, 400);
    // Sampled at the centre, away from any blending at the edges. Red has to stay 0.5; 0.25 would
    // mean that alpha had been multiplied into the colour.
    const float* centre = fitted.pixels->pixel(200, 100);
    EXPECT_NEAR(centre[0], 0.5f, 1e-4);
    EXPECT_NEAR(centre[3], 0.5f, 1e-4);
}

TEST(RedrawnInSRGBTest, ScalesStoredPixelsAndKeepsOrientation) {
    const auto image = BitmapImage::make(filled(4000, 3, {2.0f, 0.5f, -0.25f, 1}), 3.0, ImageOrientation::left);
    // The limit applies to the stored width of 4000, not to points or to the shown, turned size.
    // The factor is 100 / 4000, which takes the height from 3 to 0.075.
    const auto redrawn = redrawnInSRGB(image, 100);
    EXPECT_EQ(redrawn.pixelWidth(), 100);
    EXPECT_EQ(redrawn.pixelHeight(), 1); // 0.075 rounds to 0 and is raised to 1
    EXPECT_EQ(redrawn.scale, 3.0);
    EXPECT_EQ(redrawn.orientation, ImageOrientation::left);
    EXPECT_FALSE(redrawn.hasAlpha);
    // Colours outside sRGB are clipped by the 8-bit bitmap.
    const float* p = redrawn.pixels->pixel(50, 0);
    EXPECT_FLOAT_EQ(p[0], 1.0f);
    // Eight bits cannot hold 0.5 exactly; the neighbours are 127/255 and 128/255, both within this
    // tolerance.
    EXPECT_NEAR(p[1], 0.5f, 0.005f);
    EXPECT_FLOAT_EQ(p[2], 0.0f);
    // A picture already within the limit is handed back untouched, so its colours outside the
    // range are not clipped on this path.
    EXPECT_TRUE(redrawnInSRGB(image, 4000).isSameImage(image));

    const auto rounded = redrawnInSRGB(BitmapImage::make(filled(300, 101, {0, 0, 0, 1})), 150);
    EXPECT_EQ(rounded.pixelHeight(), 51); // 50.5 rounds away from zero
}

TEST(OpaqueImageOnFillTest, TransparencyBecomesBlack) {
    PixelBuffer pixels = filled(4, 2, {1, 1, 1, 1});
    // Three cases side by side in the top row: clear, half clear and, from the third pixel on,
    // opaque.
    pixels.pixel(0, 0)[3] = 0;
    pixels.pixel(1, 0)[3] = 0.5f;
    const auto opaque = opaqueImageOnFill(BitmapImage::make(std::move(pixels), 2.0, ImageOrientation::down));
    EXPECT_EQ(opaque.pixelWidth(), 4);
    EXPECT_EQ(opaque.scale, 2.0);
    EXPECT_EQ(opaque.orientation, ImageOrientation::down);
    EXPECT_FALSE(opaque.hasAlpha);
    EXPECT_EQ(opaque.pixels->pixel(0, 0)[0], 0.0f);
    // White at half alpha over black gives half grey, within the step of an 8-bit value.
    EXPECT_NEAR(opaque.pixels->pixel(1, 0)[0], 0.5f, 0.005f);
    EXPECT_EQ(opaque.pixels->pixel(2, 0)[0], 1.0f);
    for (std::size_t i = 3; i < opaque.pixels->rgba.size(); i += 4) EXPECT_EQ(opaque.pixels->rgba[i], 1.0f);
}

TEST(TextureLimitTest, OnlyOversizedImagesAreScaled) {
    // 16384 is the largest side that passes unchanged; one pixel more, below, triggers scaling.
    const Image within = Image::fromPixels(filled(16384, 1, {0, 0, 0, 1}));
    ASSERT_TRUE(clampedToTextureLimit(within));
    EXPECT_TRUE(clampedToTextureLimit(within)->isSameImage(within));

    const auto clamped = clampedToTextureLimit(Image::fromPixels(filled(16385, 1, {0, 0, 0, 1})));
    ASSERT_TRUE(clamped);
    // The scaled width ends a little under the limit rather than exactly on it, and the height of
    // 1 must not vanish.
    EXPECT_EQ(clamped->width(), 16382);
    EXPECT_EQ(clamped->height(), 1);
    // The result is still an image graph: the scale is a node in it.
    EXPECT_EQ(clamped->node().name, "CILanczosScaleTransform");

    EXPECT_EQ(clampedToTextureLimit(Image()), std::nullopt);
}

TEST(RenderedImageTest, RendersToAPictureAndItsHistogram) {
    auto context = RenderContext::create({.workingFormat = PixelFormat::rgba32Float, .threadCount = 1});
    // The second argument goes with the picture reported as having no alpha further down.
    const Image image = Image::fromPixels(filled(680, 100, {1, 0, 0, 1}), true);
    const auto picture = makeBitmapImage(image, context);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->pixelWidth(), 680);
    EXPECT_FALSE(picture->hasAlpha);
    EXPECT_FLOAT_EQ(picture->pixels->pixel(5, 5)[0], 1.0f);
    EXPECT_EQ(makeBitmapImage(Image(), context), std::nullopt);

    const auto bins = histogram(image, context);
    ASSERT_TRUE(bins);
    // Pure red puts the red samples in the last bin and the green ones in the first. A bin holding
    // them all reads 1.0, so the values are fractions, not pixel counts.
    EXPECT_DOUBLE_EQ(bins->red()[255], 1.0);
    EXPECT_DOUBLE_EQ(bins->green()[0], 1.0);
    EXPECT_EQ(histogram(Image(), context), std::nullopt);
}

} // namespace
} // namespace tw

namespace tw {
namespace {

// The redraw runs in bands of rows on every core; each band's rows must be
// the floats one pass over the whole picture gives (a band placed or tapped
// by its own rows instead of the picture's would shift or blur at its edges).
TEST(DownscaledTest, BandsOfRowsGiveTheFloatsOfOnePassOverTheWhole) {
    PixelBuffer pixels(1200, 900);
    for (int y = 0; y < pixels.height; ++y)
        for (int x = 0; x < pixels.width; ++x) {
            // The pattern varies along both axes and has sharp steps, so a row taken from the
            // wrong place changes the result.
            float* p = pixels.pixel(x, y);
            p[0] = float((x * 7 + y * 3) % 255) / 255.0f, p[1] = float(y) / 900.0f, p[2] = float(x % 17) / 16.0f;
            p[3] = 1.0f;
        }
    const BitmapImage photo = BitmapImage::make(pixels);
    // The factor is 401 / 1200, so the height is 900 * 401 / 1200 = 300.75, rounded to 301.
    // Neither side divides evenly, so the filter weights vary from row to row.
    const BitmapImage small = downscaled(photo, 401);
    ASSERT_EQ(small.pixelWidth(), 401);
    ASSERT_EQ(small.pixelHeight(), 301);
    PixelBuffer whole(401, 301);
    const cvops::ConstFloatImageView source{pixels.rgba.data(), pixels.width, pixels.height,
                                            static_cast<std::size_t>(pixels.width) * 4};
    // The reference is one call whose target region starts at 0, 0 and spans the full 401 x 301
    // output. Strides are counted in floats, four per pixel.
    cvops::resampleLanczos(source, {whole.rgba.data(), 401 * 4, 0, 0, 401, 301}, 401, 301);
    // Filter weights may sum to slightly off one; the redraw onto opaque black has alpha of
    // exactly 1, so the reference is given the same.
    for (std::size_t i = 3; i < whole.rgba.size(); i += 4) whole.rgba[i] = 1.0f;
    // Compared without tolerance: a last-bit difference between the bands and the single pass is a
    // failure.
    EXPECT_TRUE(small.pixels->rgba == whole.rgba);
}

} // namespace
} // namespace tw
