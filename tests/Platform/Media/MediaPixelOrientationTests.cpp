#include "ClipFactory.h"
#include "MediaTestSupport.h"

#include "Platform/Media/MediaPixelConversion.h"
#include "Platform/Media/MediaPixelOrientation.h"
#include "Platform/Media/MediaReader.h"

#include <cmath>
#include <cstring>
#include <numbers>

namespace tw::test {
namespace {

// Track matrices of a 6 x 4 picture as phones write them: the linear part
// turns or mirrors, the translation brings the result back into view.
const AffineTransform kQuarter{0, 1, -1, 0, 4, 0};
const AffineTransform kHalf{-1, 0, 0, -1, 6, 4};
const AffineTransform kThreeQuarters{0, -1, 1, 0, 0, 6};
const AffineTransform kMirror{-1, 0, 0, 1, 6, 0};

// Every element of every plane numbered, so each move can be traced.
MediaPixelBuffer numbered(MediaPixelFormat format) {
    MediaPixelBuffer b = MediaPixelBuffer::make(format, 6, 4);
    for (int p = 0; p < planeCount(format); ++p)
        for (std::size_t i = 0; i < b.planes[p].size(); ++i) b.planes[p][i] = static_cast<std::uint8_t>(p * 60 + i);
    return b;
}

// Quarter turns are clockwise on screen, as the track matrix counts them: one
// turn puts the top-left pixel at the top right.
TEST(MediaPixelOrientation, QuarterTurnsAreClockwise) {
    const MediaPixelBuffer in = numbered(MediaPixelFormat::nv12);
    const MediaPixelBuffer one = orientedPixelBuffer(in, kQuarter);
    ASSERT_EQ(one.width, 4);
    ASSERT_EQ(one.height, 6);
    EXPECT_EQ(one.row(0, 0)[3], in.row(0, 0)[0]);
    EXPECT_EQ(one.row(0, 5)[3], in.row(0, 0)[5]);
    EXPECT_EQ(one.row(0, 0)[0], in.row(0, 3)[0]);
    // Chroma pairs turn as units: the top-left pair goes top right.
    EXPECT_EQ(one.row(1, 0)[2], in.row(1, 0)[0]);
    EXPECT_EQ(one.row(1, 0)[3], in.row(1, 0)[1]);
    EXPECT_EQ(orientedPixelBuffer(in, kHalf).row(0, 3)[5], in.row(0, 0)[0]);
    EXPECT_EQ(orientedPixelBuffer(in, kThreeQuarters).row(0, 5)[0], in.row(0, 0)[0]);
    MediaPixelBuffer round = in;
    for (int i = 0; i < 4; ++i) round = orientedPixelBuffer(round, kQuarter);
    EXPECT_EQ(round.planes, in.planes);
}

// Each format moves its own elements: whole packed pixels, 16-bit samples,
// interleaved chroma pairs.
TEST(MediaPixelOrientation, EveryFormatMovesWholeElements) {
    const struct {
        MediaPixelFormat format;
        std::size_t lumaBytes;
    } formats[] = {{MediaPixelFormat::bgra8, 4},     {MediaPixelFormat::rgbaHalf, 8}, {MediaPixelFormat::yuv420p, 1},
                   {MediaPixelFormat::yuv420p10, 2}, {MediaPixelFormat::p010, 2}};
    const struct {
        const AffineTransform* transform;
        int width, height;
        int x, y; // where the source's top-left pixel lands
    } moves[] = {{&kQuarter, 4, 6, 3, 0}, {&kHalf, 6, 4, 5, 3}, {&kThreeQuarters, 4, 6, 0, 5}, {&kMirror, 6, 4, 5, 0}};
    for (const auto& f : formats)
        for (const auto& m : moves) {
            const MediaPixelBuffer in = numbered(f.format);
            const MediaPixelBuffer out = orientedPixelBuffer(in, *m.transform);
            ASSERT_EQ(out.width, m.width) << mediaPixelFormatName(f.format);
            ASSERT_EQ(out.height, m.height);
            EXPECT_TRUE(out.hasTightLayout());
            EXPECT_EQ(std::memcmp(out.row(0, m.y) + m.x * f.lumaBytes, in.row(0, 0), f.lumaBytes), 0)
                << mediaPixelFormatName(f.format) << " to " << m.x << "," << m.y;
        }
}

TEST(MediaPixelOrientation, KeepsThePictureWhenTheMatrixCannotMoveWholePixels) {
    const MediaPixelBuffer in = numbered(MediaPixelFormat::yuv420p);
    EXPECT_FALSE(movesWholePixels(AffineTransform::rotation(std::numbers::pi / 6)));
    EXPECT_FALSE(movesWholePixels(AffineTransform::scale(2, 2)));
    EXPECT_EQ(orientedPixelBuffer(in, AffineTransform::rotation(std::numbers::pi / 6)).planes, in.planes);
    EXPECT_EQ(orientedPixelBuffer(in, AffineTransform::translation(3, 0)).planes, in.planes);
    EXPECT_TRUE(exchangesWidthAndHeight(kQuarter));
    EXPECT_FALSE(exchangesWidthAndHeight(kHalf));
    // 4:2:2 cannot halve its chroma the other way; it turns as 4:2:0.
    const MediaPixelBuffer turned = orientedPixelBuffer(numbered(MediaPixelFormat::yuv422p10), kQuarter);
    EXPECT_EQ(turned.format, MediaPixelFormat::yuv420p10);
    EXPECT_EQ(turned.width, 4);
}

class UprightReaderTest : public MediaTest {};

// A portrait phone clip: landscape pixels and a clockwise quarter turn.
TEST_F(UprightReaderTest, TheReaderStandsFramesUpAtTheUprightSizeAskedFor) {
    ClipSpec recipe;
    recipe.width = 128;
    recipe.height = 64;
    recipe.frameCount = 3;
    recipe.transform = AffineTransform{0, 1, -1, 0, 64, 0};
    const auto path = file("portrait.mov");
    ASSERT_TRUE(writeClip(path, recipe));
    const Asset asset = *Asset::open(path);
    const struct {
        int width, height;
        int expectedWidth, expectedHeight;
    } cases[] = {{0, 0, 64, 128}, {32, 64, 32, 64}};
    for (const auto& c : cases) {
        auto reader = *MediaReader::make(asset);
        VideoOutputSettings settings{MediaPixelFormat::yuv420p, c.width, c.height, true};
        auto output = *reader->addVideoOutput(asset.tracks(MediaType::video).front().trackID, settings);
        ASSERT_TRUE(reader->startReading());
        auto frame = output->copyNextFrame();
        ASSERT_TRUE(frame);
        EXPECT_EQ(frame->pixels.width, c.expectedWidth);
        EXPECT_EQ(frame->pixels.height, c.expectedHeight);
        // Frame 0's blocks are all dark; the top edge they sat on is now the right edge.
        const auto bgra = *convertPixelBuffer(frame->pixels, MediaPixelFormat::bgra8);
        const auto green = [&](int x, int y) { return bgra.row(0, y)[x * 4 + 1]; };
        EXPECT_LT(green(c.expectedWidth - 2, 2), 40);
        EXPECT_GT(green(1, 2), 70);
    }
}

} // namespace
} // namespace tw::test
