/*
 * Tests two small parts: the feed that hands scan frames to a reader, and the pyramid that turns a
 * frame's luma into smaller levels with gradients. The feed holds a limited number of frames
 * between drains and keeps a serial that rises with pushes and resets, so a reader can notice a
 * change even when nothing is pending. The pyramid tests use lumaFrame, whose brightness is a
 * plain ramp, so sizes, gradients and block means can be worked out by hand.
 */
#include "Stabilization/Pyramid.h"
#include "Stabilization/StabilizationScanFeed.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

// The index is the one field these tests need to tell frames apart.
StabilizationScanFrame frameNumber(std::int64_t i) {
    StabilizationScanFrame frame;
    frame.frameIndex = i;
    return frame;
}

TEST(StabilizationScanFeed, KeepsTheNewest45AndDrainsThemOldestFirst) {
    StabilizationScanFeed feed;
    // One push more than the feed holds, so frame 1 is dropped and 2 to 46 remain.
    for (std::int64_t i = 1; i <= 46; ++i) feed.push(frameNumber(i));
    auto drained = feed.drain();
    ASSERT_EQ(drained.frames.size(), 45u);
    EXPECT_EQ(drained.frames.front().frameIndex, 2);
    EXPECT_EQ(drained.frames.back().frameIndex, 46);
    // The serial counts pushes, including the one whose frame was dropped. Draining again below
    // leaves it unchanged.
    EXPECT_EQ(drained.serial, 46);
    drained = feed.drain();
    EXPECT_TRUE(drained.frames.empty());
    EXPECT_EQ(drained.serial, 46);
}

TEST(StabilizationScanFeed, ResetForgetsPendingFramesAndAdvancesTheSerial) {
    StabilizationScanFeed feed;
    feed.push(frameNumber(1));
    feed.push(frameNumber(2));
    feed.reset();
    // Two pushes and one reset. The second reset and the push that follow bring it to 5, so a
    // reset counts even when the feed is already empty.
    EXPECT_EQ(feed.serial(), 3);
    EXPECT_TRUE(feed.drain().frames.empty());
    feed.reset();
    feed.push(frameNumber(3));
    const auto drained = feed.drain();
    ASSERT_EQ(drained.frames.size(), 1u);
    EXPECT_EQ(drained.frames[0].frameIndex, 3);
    EXPECT_EQ(drained.serial, 5);
    EXPECT_EQ(&StabilizationScanFeed::shared(), &StabilizationScanFeed::shared());
}

// Fills just the luma plane. Brightness rises by 3 per pixel to the right and 5 per row down,
// wrapping at 256. The stride may exceed the width; the padding stays 0, so code that ignores the
// stride reads visibly wrong values.
MediaPixelBuffer lumaFrame(MediaPixelFormat format, int width, int height, std::size_t stride) {
    MediaPixelBuffer buffer;
    buffer.format = format;
    buffer.width = width;
    buffer.height = height;
    buffer.strides[0] = stride;
    buffer.planes[0].assign(stride * static_cast<std::size_t>(height), 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            buffer.planes[0][static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x)] =
                static_cast<std::uint8_t>((3 * x + 5 * y) % 256);
    return buffer;
}

TEST(Pyramid, LevelsHalveByIntegerDivision) {
    struct Case {
        int w, h;
        std::array<std::array<std::int64_t, 2>, 3> sizes;
    };
    // The odd size shows the rounding: 101 by 75 becomes 50 by 37 and then 25 by 18, dropping the
    // last column or row each time. The three extra bytes of stride keep width and stride
    // distinct.
    for (const Case& c : {Case{64, 64, {{{64, 64}, {32, 32}, {16, 16}}}}, Case{101, 75, {{{101, 75}, {50, 37}, {25, 18}}}}}) {
        const auto pyramid = Pyramid::make(lumaFrame(MediaPixelFormat::yuv420p, c.w, c.h, static_cast<std::size_t>(c.w) + 3));
        ASSERT_TRUE(pyramid) << c.w;
        for (std::size_t j = 0; j < 3; ++j) {
            EXPECT_EQ(pyramid->level(j).w, c.sizes[j][0]);
            EXPECT_EQ(pyramid->level(j).h, c.sizes[j][1]);
        }
    }
}

TEST(Pyramid, ReadsLumaUnscaledAndDerivesGradientsAndMeans) {
    const auto pyramid = Pyramid::make(lumaFrame(MediaPixelFormat::nv12, 64, 64, 80));
    ASSERT_TRUE(pyramid);
    const Plane& full = pyramid->level(0);
    EXPECT_EQ(full.pixel(10, 20), 130.0f); // 3·10 + 5·20
    // Gradients are in brightness per pixel, so they equal the ramp's own steps. The point is far
    // from a wrap, where the difference would jump.
    EXPECT_EQ(full.gx[full.index(10, 20)], 3.0f);
    EXPECT_EQ(full.gy[full.index(10, 20)], 5.0f);
    const Plane& half = pyramid->level(1);
    // Halving averages the 2 by 2 block below each pixel, here giving 134.
    EXPECT_EQ(half.pixel(5, 10), (130.0f + 133 + 135 + 138) / 4); // the block at (10, 20)
}

TEST(Pyramid, RefusesFramesItCannotRead) {
    // These two have rows wide enough for their pixel size, so the format is the reason for the
    // refusal.
    EXPECT_FALSE(Pyramid::make(lumaFrame(MediaPixelFormat::bgra8, 64, 64, 256)));
    EXPECT_FALSE(Pyramid::make(lumaFrame(MediaPixelFormat::p010, 64, 64, 128)));
    // 64 is the smallest side accepted: a 64 by 64 frame passes above, and one pixel less in
    // either direction fails.
    EXPECT_FALSE(Pyramid::make(lumaFrame(MediaPixelFormat::nv12, 63, 64, 64)));
    EXPECT_FALSE(Pyramid::make(lumaFrame(MediaPixelFormat::nv12, 64, 63, 64)));
    auto truncated = lumaFrame(MediaPixelFormat::nv12, 64, 64, 64);
    // Removes the last row while the height still says 64. Reading by the stated size alone would
    // run past the end of the plane.
    truncated.planes[0].resize(64 * 63);
    EXPECT_FALSE(Pyramid::make(truncated));
    EXPECT_FALSE(Pyramid::make(MediaPixelBuffer{}));
}

} // namespace
} // namespace tw
