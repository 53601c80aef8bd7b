/*
 * Checks how frameImage turns a decoded pixel buffer into a QImage, given either shared ownership
 * or a plain reference. bgraFrame builds a buffer whose colours encode the pixel position; a weak
 * pointer and a use count then show who still owns it.
 */
#include "UI/PlayerFrameImage.h"

#include <gtest/gtest.h>

#include <memory>

namespace tw {
namespace {

// The bytes run blue, green, red, alpha, so pixel (3, 2) holds 30, 40, 200, 255. The casts to a
// byte wrap past 255, so positions stay distinct only up to 26 columns and 13 rows.
std::shared_ptr<const MediaPixelBuffer> bgraFrame(int width, int height) {
    MediaPixelBuffer pixels = MediaPixelBuffer::make(MediaPixelFormat::bgra8, width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = pixels.row(0, y) + 4 * x;
            p[0] = static_cast<std::uint8_t>(10 * x), p[1] = static_cast<std::uint8_t>(20 * y), p[2] = 200, p[3] = 255;
        }
    return std::make_shared<const MediaPixelBuffer>(std::move(pixels));
}

// The shown image reads the decoded frame's own bytes: it must keep them alive
// after the player lets go of the frame, and a write must not reach the frame.
TEST(PlayerFrameImageTest, SharedFrameOutlivesThePlayerAndIsNeverWrittenThrough) {
    auto frame = bgraFrame(6, 4);
    const std::weak_ptr<const MediaPixelBuffer> watched = frame;
    // Moving the pointer in leaves the image as the only owner, so the weak pointer reports on the
    // image alone.
    QImage image = frameImage(std::move(frame));
    ASSERT_EQ(image.size(), QSize(6, 4));
    EXPECT_FALSE(watched.expired()) << "the image holds the frame";
    EXPECT_EQ(image.pixel(3, 2), qRgba(200, 40, 30, 255));
    const QImage copy = frameImage(*watched.lock());
    EXPECT_EQ(copy, image) << "same picture as the copying path";

    // The copy is still in scope here, so the expiry also shows that the copying path took no
    // share of the frame.
    image = QImage();
    EXPECT_TRUE(watched.expired()) << "released with the last image";

    const auto held = bgraFrame(6, 4);
    QImage written = frameImage(held);
    written.setPixel(0, 0, qRgba(1, 2, 3, 255));
    EXPECT_EQ(held->row(0, 0)[2], 200) << "a write detaches from the frame";
    EXPECT_EQ(held.use_count(), 1) << "and lets go of it";
}

TEST(PlayerFrameImageTest, OtherFormatsAndEmptyFramesGiveNullImages) {
    EXPECT_TRUE(frameImage(std::shared_ptr<const MediaPixelBuffer>{}).isNull());
    // NV12 keeps brightness and colour in separate planes, so its bytes cannot be read as one
    // packed BGRA picture.
    EXPECT_TRUE(frameImage(std::make_shared<const MediaPixelBuffer>(
                               MediaPixelBuffer::make(MediaPixelFormat::nv12, 4, 4)))
                    .isNull());
}

} // namespace
} // namespace tw
