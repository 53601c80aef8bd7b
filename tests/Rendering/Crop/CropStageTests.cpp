/*
 * Tests the crop step from the image graph down to rendered pixels. applyCrop and CropStagePlan
 * turn a crop state, an image and its masks into a warped image node with masks moved to match,
 * and skip the warp when nothing changes. The plan separates resolving sizes and matrix for a
 * source size from applying them to an image. renderCroppedImage does the whole job on decoded
 * pixels, including the EXIF orientation, and returns a buffer.
 */
#include "CropRenderSupport.h"

#include "Platform/Image/IO/ImageDecoder.h"
#include "Platform/Image/IO/ImageEncoder.h"
#include "Rendering/Crop/CropStage.h"
#include "Rendering/Crop/CropStagePlan.h"
#include "Rendering/Crop/CroppedImage.h"
#include "Support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <fstream>

namespace tw {
namespace {

// A mirror is the simplest crop that is not the identity: it forces a warp while keeping the full
// frame and its proportions, so the sizes tested depend on the scaling rules alone.
CropState flipped() {
    CropState crop;
    crop.flipH = true;
    return crop;
}

Image blank(int w, int h) { return Image::fromPixels(PixelBuffer(w, h), true); }

TEST(CropStage, IdentityWithoutWarpReturnsTheSameImageAndMasks) {
    const Image image = blank(40, 30);
    const std::vector<Mask> masks{Mask(MaskShape::radial), Mask::newBrush()};
    const CroppedFrame frame = applyCrop(CropState{}, image, masks, kPreviewPixelBudget, false);
    EXPECT_TRUE(frame.image.isSameImage(image));
    EXPECT_EQ(frame.masks, masks);
}

TEST(CropStage, KeepsWithinThePixelBudgetUnlessUnlimited) {
    const Image image = blank(4000, 3000); // the graph knows sizes without rendering
    // The 12-megapixel source comes down to 919,640 pixels with both sides even. The 800 x 600
    // source below is already within the budget and is not enlarged.
    EXPECT_EQ(applyCrop(flipped(), image, {}, kPreviewPixelBudget, false).image.size(), (ImageSize{1108, 830}));
    EXPECT_EQ(applyCrop(flipped(), image, {}, kPreviewPixelBudget, true).image.size(), (ImageSize{4000, 3000}));
    EXPECT_EQ(applyCrop(flipped(), blank(800, 600), {}, kPreviewPixelBudget, false).image.size(), (ImageSize{800, 600}));
}

TEST(CropStage, MapsMasksIntoTheCroppedFrame) {
    CropState crop;
    crop.rect = {0.5, 0, 0.5, 1};
    Mask mask(MaskShape::radial);
    mask.setGeometry(MaskGeometry{{0.75f, 0.5f}, {0.1f, 0.1f}, 0, MaskShape::radial});
    const std::vector<Mask> masks{mask};
    const CroppedFrame frame = applyCrop(crop, blank(200, 100), masks, kPreviewPixelBudget, false);
    ASSERT_EQ(frame.masks.size(), 1u);
    // The crop keeps x from 0.5 to 1, so a centre at 0.75 lands at (0.75 - 0.5) / 0.5 = 0.5 of the
    // new frame.
    EXPECT_NEAR(frame.masks[0].geometry()->centre[0], 0.5f, 1e-6);
}

TEST(CropStagePlan, ResolvesOncePerSourceSize) {
    CropState turned;
    turned.quarterTurns = 1;
    const CropStagePlan plan(turned, {Mask(MaskShape::linear)}, [](Size2D s) { return s; });
    const auto first = plan.resolve({1920, 1080});
    EXPECT_EQ(first->fullSize, (Size2D{1080, 1920}));
    EXPECT_TRUE(first->matrix.has_value());
    // Asking again for the same source size returns the same resolved object, not an equal copy.
    EXPECT_EQ(plan.resolve({1920, 1080}), first);
    const auto other = plan.resolve({1280, 720});
    EXPECT_NE(other, first);
    EXPECT_EQ(other->fullSize, (Size2D{720, 1280}));

    const std::vector<Mask> masks{Mask(MaskShape::radial)};
    // The callback maps the full cropped size to the target size, here half of each side.
    const CropStagePlan identity(CropState{}, masks, [](Size2D s) { return Size2D{s.width / 2, s.height / 2}; });
    const auto resolved = identity.resolve({1920, 1080});
    EXPECT_FALSE(resolved->matrix);
    EXPECT_EQ(resolved->masks, masks);
    EXPECT_EQ(resolved->fullSize, (Size2D{1920, 1080}));
    EXPECT_EQ(resolved->targetSize, (Size2D{960, 540}));
    const Image image = blank(1920, 1080);
    // The plan reports a target of 960 x 540, yet apply does not scale down to it: an identity
    // crop with no stabilisation passes the image through.
    EXPECT_TRUE(identity.apply(image, std::nullopt).image.isSameImage(image));
}

TEST(CropStagePlan, RendersAtTheTargetUnlessTheCropIsMuchLarger) {
    const struct {
        int sourceWidth, sourceHeight;
        // A crop slightly larger than the 1920 x 960 target is rendered at the target, while one
        // twice as large keeps its own size. In both cases the reported target stays the same, so
        // the caller can still scale down afterwards.
        Size2D rendered;
    } cases[] = {{2000, 1000, {1920, 960}}, {3840, 1920, {3840, 1920}}};
    for (const auto& c : cases) {
        const CropStagePlan plan(flipped(), {}, [](Size2D) { return Size2D{1920, 960}; });
        const auto applied = plan.apply(blank(c.sourceWidth, c.sourceHeight), std::nullopt);
        EXPECT_EQ(applied.image.width(), c.rendered.width);
        EXPECT_EQ(applied.image.height(), c.rendered.height);
        EXPECT_EQ(applied.image.node().name, "crop_warp_fragment");
        EXPECT_EQ(applied.targetSize, (Size2D{1920, 960}));
    }
    const CropStagePlan identity(CropState{}, {}, [](Size2D s) { return s; });
    // Passing a stabilisation warp forces a pass even though the crop is the identity, and that
    // pass uses the sharp kernel.
    const auto stabilised = identity.apply(blank(64, 32), StabilizationWarp{});
    EXPECT_EQ(stabilised.image.node().name, "crop_warp_sharp_fragment");
}

// A JPEG whose EXIF block says "rotate 90° clockwise to display" (orientation 6).
void writeJpegWithOrientation(const std::filesystem::path& path, const PixelBuffer& pixels, std::uint8_t orientation) {
    auto jpeg = encodeJPEG(pixels, {.quality = 0.95});
    // A failure here returns from this helper alone. The calling test goes on without a file and
    // stops at its own check on the decoder.
    ASSERT_TRUE(jpeg.has_value());
    const std::uint8_t exif[] = {0xFF, 0xE1, 0x00, 0x22, 'E', 'x', 'i', 'f', 0, 0,
                                 'I', 'I', 0x2A, 0x00, 0x08, 0x00, 0x00, 0x00, // TIFF header, IFD at 8
                                 0x01, 0x00,                                   // one entry
                                 0x12, 0x01, 0x03, 0x00, 0x01, 0x00, 0x00, 0x00, orientation, 0x00, 0x00, 0x00,
                                 0x00, 0x00, 0x00, 0x00};                      // no next IFD
    // The first two bytes are the JPEG start marker, which must stay in front. The EXIF block goes
    // straight after it and the rest of the encoded file follows unchanged.
    std::vector<std::uint8_t> bytes(jpeg->begin(), jpeg->begin() + 2);
    bytes.insert(bytes.end(), std::begin(exif), std::end(exif));
    bytes.insert(bytes.end(), jpeg->begin() + 2, jpeg->end());
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

TEST(CroppedImage, HonoursExifOrientation) {
    test::TemporaryDirectory folder;
    PixelBuffer stored(60, 40);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x) {
            float* p = stored.pixel(x, y);
            const bool mark = x < 15 && y < 10; // the stored top-left corner
            p[0] = mark ? 1.0f : 0.1f;
            p[1] = p[2] = 0.1f;
            p[3] = 1;
        }
    const auto path = folder / "right.jpg";
    writeJpegWithOrientation(path, stored, 6);
    // The decoder is told to leave the pixels as stored and just report the orientation, because
    // renderCroppedImage applies the turn itself. Otherwise the picture would be turned twice.
    auto decoded = decodeImage(path, {.applyOrientation = false});
    ASSERT_TRUE(decoded.has_value());
    ASSERT_EQ(decoded->orientation, 6);

    const auto context = test::exactContext();
    const auto upright = renderCroppedImage(decoded->pixels, decoded->orientation, CropState{}, *context);
    ASSERT_TRUE(upright);
    EXPECT_EQ(upright->width, 40);
    EXPECT_EQ(upright->height, 60);
    // Turned a quarter clockwise, the stored top-left corner is now top-right.
    EXPECT_GT(upright->pixel(35, 5)[0], 0.5f);
    EXPECT_LT(upright->pixel(5, 5)[0], 0.3f);

    // A crop applies to the upright picture: its left half is the stored top half.
    CropState leftHalf;
    leftHalf.rect = {0, 0, 0.5, 1};
    const auto cropped = renderCroppedImage(decoded->pixels, decoded->orientation, leftHalf, *context);
    ASSERT_TRUE(cropped);
    // 20 x 60 shows that the crop follows the turn. Halving the stored width first and turning
    // afterwards would give 40 x 30.
    EXPECT_EQ(cropped->width, 20);
    EXPECT_EQ(cropped->height, 60);
    EXPECT_LT(cropped->pixel(15, 5)[0], 0.3f);
}

TEST(CroppedImage, KeepsWithinItsPixelBudget) {
    const auto context = test::exactContext();
    const auto out = renderCroppedImage(PixelBuffer(1800, 1200), 1, flipped(), *context);
    ASSERT_TRUE(out);
    // The product is taken in 64 bits so that a large result cannot overflow int before it is
    // compared.
    EXPECT_LE(static_cast<std::int64_t>(out->width) * out->height, kCroppedImagePixelBudget);
    EXPECT_EQ(out->width % 2, 0);
    EXPECT_EQ(out->height % 2, 0);
    EXPECT_EQ(out->width, 1732);
    // An empty buffer gives no result instead of an empty picture.
    EXPECT_FALSE(renderCroppedImage(PixelBuffer(), 1, flipped(), *context));
}

} // namespace
} // namespace tw
