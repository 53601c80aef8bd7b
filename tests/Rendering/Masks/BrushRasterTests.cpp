#include "Rendering/Masks/BrushMaskImage.h"
#include "Rendering/Masks/GreyCanvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tw {
namespace {

int countAtLeast(const GreyImage& image, int level) {
    int count = 0;
    for (auto v : image.pixels) count += v >= level;
    return count;
}

Mask brushWith(std::vector<BrushStroke> strokes, float feather) {
    Mask mask = Mask::newBrush();
    mask.source = std::move(strokes);
    mask.feather = feather;
    return mask;
}

TEST(BrushRaster, WidthFollowsTheAspectWithinBounds) {
    const struct {
        float aspect;
        int width;
    } cases[] = {{1.7777778f, 910}, {0.5625f, 288}, {0.01f, 8}, {1.0f, 512},
                 {100.0f, kBrushRasterMaxWidth}, {std::numeric_limits<float>::infinity(), kBrushRasterMaxWidth},
                 {std::numeric_limits<float>::quiet_NaN(), 8}, {-3.0f, 8}};
    for (const auto& c : cases) {
        const BrushRasterSize size = brushRasterSize(c.aspect);
        EXPECT_EQ(size.width, c.width) << c.aspect;
        EXPECT_EQ(size.height, 512);
    }
}

TEST(GreyCanvas, PaintsRoundCapsAndJoinsAndBlends) {
    GreyCanvas canvas(64, 64);
    const Float2 path[] = {{10, 10}, {40, 10}, {40, 40}};
    const GreyCanvas::Pass pass[] = {{8.0f, 0.6f}};
    canvas.strokePath(path, pass, GreyCanvas::Blend::lighten);
    const GreyImage& image = canvas.image();
    EXPECT_EQ(image.at(25, 10), 153); // on the path: the pass's grey
    EXPECT_EQ(image.at(7, 10), 153);  // round cap: beyond the end, within half the width
    EXPECT_EQ(image.at(42, 8), 153);  // round join: outside the corner, within half the width of it
    EXPECT_EQ(image.at(43, 6), 0);    // a mitred join would cover this, a round one does not
    EXPECT_EQ(image.at(25, 20), 0);

    const GreyCanvas::Pass darker[] = {{20.0f, 0.2f}};
    canvas.strokePath(path, darker, GreyCanvas::Blend::lighten);
    EXPECT_EQ(canvas.image().at(25, 10), 153); // lighten keeps the brighter
    EXPECT_EQ(canvas.image().at(25, 16), 51);
    canvas.strokePath(path, darker, GreyCanvas::Blend::darken);
    EXPECT_EQ(canvas.image().at(25, 10), 51); // darken keeps the darker
}

TEST(BrushRaster, SinglePointDrawsOneDiscOfTheStrokeWidth) {
    const BrushStrokes strokes{{{{0.5f, 0.5f}}, 0.01f, false}};
    const GreyImage raster = rasteriseBrushStrokes(strokes, 1.0f, 0.0f, brushRasterSize(1.0f));
    // Diameter 5.12 px: about pi * 2.56^2 = 20.6 pixels at half coverage or more.
    EXPECT_NEAR(countAtLeast(raster, 128), 20.6, 4.5);
    EXPECT_EQ(raster.at(256, 256), 255);
    EXPECT_EQ(raster.at(256, 262), 0);
}

TEST(BrushRaster, EraserOverNothingStaysBlackAndRingsFallOffMonotonically) {
    const BrushStrokes eraser{{{{0.2f, 0.5f}, {0.8f, 0.5f}}, 0.05f, true}};
    EXPECT_EQ(countAtLeast(rasteriseBrushStrokes(eraser, 1.0f, 0.03f, brushRasterSize(1.0f)), 1), 0);

    const BrushStrokes paint{{{{0.2f, 0.5f}, {0.8f, 0.5f}}, 0.05f, false}};
    const GreyImage raster = rasteriseBrushStrokes(paint, 1.0f, 0.1f, brushRasterSize(1.0f));
    int previous = 255;
    bool fell = false;
    for (int y = 256; y < 320; ++y) {
        const int v = raster.at(256, y);
        EXPECT_LE(v, previous) << "row " << y;
        fell = fell || v < previous;
        previous = v;
    }
    EXPECT_TRUE(fell);
    EXPECT_EQ(raster.at(256, 256), 255);
    EXPECT_EQ(raster.at(256, 319), 0);
}

TEST(BrushMaskImage, IsCachedByTheStrokesContent) {
    BrushRasterCache cache;
    Mask mask = brushWith({{{{0.2f, 0.5f}, {0.8f, 0.5f}}, 0.05f, false}}, 0.03f);
    const auto first = brushMaskImage(mask, *mask.strokes(), 1.5f, cache);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->size(), (ImageSize{768, 512}));
    EXPECT_EQ(first->node().format, PixelFormat::r8Unorm);
    mask.brushRevision = 12345; // a new stamp over the same strokes reuses the raster
    EXPECT_TRUE(brushMaskImage(mask, *mask.strokes(), 1.5f, cache)->isSameImage(*first));
    EXPECT_EQ(cache.count(), 1u);
    EXPECT_FALSE(brushMaskImage(mask, *mask.strokes(), 1.0f, cache)->isSameImage(*first)); // another aspect
    EXPECT_FALSE(brushMaskImage(Mask::newBrush(), {}, 1.0f, cache));
}

// Masks read from a document all carry revision 0: a re-read with other
// strokes must get its own raster, not the one cached for the old strokes.
TEST(BrushMaskImage, RereadMaskWithOtherStrokesIsNotServedAStaleRaster) {
    BrushRasterCache cache;
    const Mask original = brushWith({{{{0.2f, 0.3f}, {0.8f, 0.3f}}, 0.05f, false}}, 0.03f);
    Mask reread = original;
    std::get<BrushStrokes>(reread.source)[0].points = {{0.2f, 0.7f}, {0.8f, 0.7f}};
    ASSERT_EQ(original.brushRevision, 0u);
    ASSERT_EQ(reread.brushRevision, 0u);
    const auto a = brushMaskImage(original, *original.strokes(), 1.0f, cache);
    const auto b = brushMaskImage(reread, *reread.strokes(), 1.0f, cache);
    ASSERT_TRUE(a && b);
    EXPECT_FALSE(a->isSameImage(*b));
    const auto& bitmap = *static_cast<const GreyImage*>(b->node().payload.get());
    EXPECT_EQ(bitmap.at(256, 358), 255); // the reread stroke at y 0.7
    EXPECT_EQ(bitmap.at(256, 154), 0);   // nothing at the old stroke's place
    EXPECT_NE(brushRasterKey(original, *original.strokes(), {512, 512}, 0.03f),
              brushRasterKey(reread, *reread.strokes(), {512, 512}, 0.03f));
}

// An aspect from a very wide or corrupt picture cannot ask for a raster wider than the cap.
TEST(BrushMaskImage, BitmapWidthIsCapped) {
    BrushRasterCache cache;
    const Mask mask = brushWith({{{{1.0f, 0.5f}, {400.0f, 0.5f}}, 0.05f, false}}, 0.03f);
    const auto image = brushMaskImage(mask, *mask.strokes(), 1000.0f, cache);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width(), kBrushRasterMaxWidth);
    EXPECT_EQ(image->height(), 512);
    EXPECT_FALSE(brushMaskImage(mask, *mask.strokes(), std::numeric_limits<float>::quiet_NaN(), cache));
}

TEST(BrushRasterCache, StaysWithinItsCountAndCostLimits) {
    BrushRasterCache cache(3, 1000);
    const BrushStrokes strokes{{{{0.5f, 0.5f}}, 0.1f, false}};
    for (int i = 0; i < 5; ++i) cache.insert("k" + std::to_string(i), strokes, Image(), 300);
    EXPECT_EQ(cache.count(), 3u);
    EXPECT_LE(cache.totalCost(), 1000u);
    EXPECT_FALSE(cache.image("k0", strokes)); // the oldest went first
    EXPECT_TRUE(cache.image("k4", strokes));
    cache.insert("big", strokes, Image(), 2000);
    EXPECT_FALSE(cache.image("big", strokes));
    cache.insert("k5", strokes, Image(), 900);
    EXPECT_EQ(cache.count(), 1u);
    EXPECT_EQ(cache.totalCost(), 900u);
    EXPECT_FALSE(cache.image("k5", BrushStrokes{})); // same key, other strokes: a miss
}

} // namespace
} // namespace tw
