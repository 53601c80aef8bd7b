#include "Features/TabBar/ProjectsTab/PanelView/Domain/State/PreparedPhoto.h"

#include "Platform/Foundation/FileIO.h"
#include "Platform/Image/IO/ImageDecoder.h"
#include "Platform/Image/IO/ImageEncoder.h"
#include "Support/TemporaryDirectory.h"
#include "UI/Core/ImageRedraw.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

// Gradients with fine texture and colours past 0...1, so a resampling that read
// other floats than the whole decode's would show in every pixel.
PixelBuffer texturedPicture(int width, int height, bool translucent) {
    PixelBuffer pixels(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            float* p = pixels.pixel(x, y);
            const float grain = static_cast<float>((x * 7919 + y * 104729) % 23) / 115.0f;
            p[0] = -0.05f + 1.1f * static_cast<float>(x) / static_cast<float>(width) + grain;
            p[1] = 0.2f + 0.6f * static_cast<float>(y) / static_cast<float>(height) - grain;
            p[2] = 0.9f - 0.7f * static_cast<float>(x) / static_cast<float>(width) + grain;
            p[3] = translucent ? 0.25f + 0.75f * static_cast<float>(y) / static_cast<float>(height) : 1.0f;
        }
    return pixels;
}

// The editing copy is resampled as the photo's rows turn into floats: its pixels
// are those of the whole decode (a JPEG's reduced in its DCT as far as the copy's
// size allows) drawn down after, bit for bit, and so are the stills the editor
// stores from it. A translucent photo takes the whole decode.
TEST(EditingCopy, APhotoLargerThanTheCopyHasThePixelsOfItsWholeDecodeDrawnDown) {
    test::TemporaryDirectory folder;
    struct Case {
        const char* name;
        LosslessEncodeOptions options;
        bool translucent;
        int width = 2600;
    };
    // The JPEG wide enough that its DCT reduces it.
    for (const Case& c : {Case{"8-bit.png", {}, false}, Case{"16-bit.png", {.bitsPerChannel = 16}, false},
                          Case{"alpha.png", {.includeAlpha = true}, true}, Case{"large.jpg", {}, false, 4400}}) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path file = folder / c.name;
        const PixelBuffer picture = texturedPicture(c.width, 1700, c.translucent);
        ASSERT_TRUE(writeFileAtomically(file, file.extension() == ".jpg" ? encodeJPEG(picture).value()
                                                                         : encodePNG(picture, c.options).value()));

        const auto copy = readEditingCopy(file);
        ASSERT_TRUE(copy.has_value());
        auto whole = decodeImage(file, {.reducedDecodeFloor = static_cast<int>(PreparedPhoto::kMaximumSide)}).value();
        const BitmapImage expected = downscaled(
            BitmapImage::make(std::move(whole.pixels), 1.0, ImageOrientation::up, whole.hasAlpha),
            PreparedPhoto::kMaximumSide);
        EXPECT_EQ(copy->image.pixels->width, expected.pixels->width);
        EXPECT_EQ(copy->image.pixels->height, expected.pixels->height);
        EXPECT_EQ(copy->image.pixels->rgba, expected.pixels->rgba);
        EXPECT_EQ(copy->image.hasAlpha, expected.hasAlpha);
    }
}

} // namespace
} // namespace tw
