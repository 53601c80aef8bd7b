#include "Stabilization/StabilizationFrameSource.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

MediaPixelBuffer numbered(MediaPixelFormat format) {
    MediaPixelBuffer b = MediaPixelBuffer::make(format, 6, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) b.row(0, y)[x] = static_cast<std::uint8_t>(y * 10 + x);
    for (std::size_t i = 0; i < b.planes[1].size(); ++i) b.planes[1][i] = static_cast<std::uint8_t>(100 + i);
    return b;
}

// Quarter turns are clockwise on screen, as the track transform counts them:
// one turn puts the top-left pixel at the top right.
TEST(StabilizationFrameSource, QuarterTurnsAreClockwise) {
    const MediaPixelBuffer in = numbered(MediaPixelFormat::nv12);
    const MediaPixelBuffer one = StabilizationFrameSource::rotated(in, 1);
    ASSERT_EQ(one.width, 4);
    ASSERT_EQ(one.height, 6);
    EXPECT_EQ(one.row(0, 0)[3], in.row(0, 0)[0]);
    EXPECT_EQ(one.row(0, 5)[3], in.row(0, 0)[5]);
    EXPECT_EQ(one.row(0, 0)[0], in.row(0, 3)[0]);
    // Chroma pairs turn as units: the top-left pair goes top right.
    EXPECT_EQ(one.row(1, 0)[2], in.row(1, 0)[0]);
    EXPECT_EQ(one.row(1, 0)[3], in.row(1, 0)[1]);
    const MediaPixelBuffer half = StabilizationFrameSource::rotated(in, 2);
    EXPECT_EQ(half.row(0, 3)[5], in.row(0, 0)[0]);
    const MediaPixelBuffer three = StabilizationFrameSource::rotated(in, 3);
    EXPECT_EQ(three.row(0, 5)[0], in.row(0, 0)[0]);
    MediaPixelBuffer round = in;
    for (int i = 0; i < 4; ++i) round = StabilizationFrameSource::rotated(round, 1);
    EXPECT_EQ(round.planes, in.planes);
    EXPECT_EQ(StabilizationFrameSource::rotated(in, 0).planes, in.planes);
}

} // namespace
} // namespace tw
