#include "Platform/Media/OrientedPixels.h"

#include <gtest/gtest.h>

#include <cstring>

namespace tw::test {
namespace {

// Every byte of every plane numbered by its place (no two sample groups of a
// small picture alike), so where a group lands tells where it came from.
MediaPixelBuffer numbered(MediaPixelFormat format, int width, int height) {
    MediaPixelBuffer pixels = MediaPixelBuffer::make(format, width, height);
    for (int plane = 0; plane < planeCount(format); ++plane) {
        const std::size_t rowBytes = pixels.strides[plane];
        const std::size_t rows = pixels.planes[plane].size() / rowBytes;
        for (std::size_t y = 0; y < rows; ++y)
            for (std::size_t x = 0; x < rowBytes; ++x)
                pixels.row(plane, static_cast<int>(y))[x] = static_cast<std::uint8_t>(plane * 97 + y * 31 + x);
    }
    return pixels;
}

struct Layout {
    std::size_t bytes;
    int divideX, divideY;
};

Layout layoutOf(MediaPixelFormat format, int plane) {
    switch (format) {
    case MediaPixelFormat::bgra8: return {4, 1, 1};
    case MediaPixelFormat::rgbaHalf: return {8, 1, 1};
    case MediaPixelFormat::nv12: return plane == 0 ? Layout{1, 1, 1} : Layout{2, 2, 2};
    case MediaPixelFormat::p010: return plane == 0 ? Layout{2, 1, 1} : Layout{4, 2, 2};
    case MediaPixelFormat::yuv420p: return plane == 0 ? Layout{1, 1, 1} : Layout{1, 2, 2};
    default: return {2, 2, 1};
    }
}

bool sameGroup(const MediaPixelBuffer& a, int ax, int ay, const MediaPixelBuffer& b, int bx, int by, int plane) {
    const std::size_t bytes = layoutOf(a.format, plane).bytes;
    return std::memcmp(a.row(plane, ay) + ax * bytes, b.row(plane, by) + bx * bytes, bytes) == 0;
}

struct TurnCase {
    const char* name;
    AffineTransform transform;
    bool swaps;
    // Where the group at (x, y) of a w x h plane lands.
    std::pair<int, int> (*lands)(int x, int y, int w, int h);
};

const TurnCase kTurns[] = {
    {"clockwise", {0, 1, -1, 0, 48, 0}, true, [](int x, int y, int, int h) { return std::pair{h - 1 - y, x}; }},
    {"halfTurn", {-1, 0, 0, -1, 64, 48}, false, [](int x, int y, int w, int h) { return std::pair{w - 1 - x, h - 1 - y}; }},
    {"anticlockwise", {0, -1, 1, 0, 0, 64}, true, [](int x, int y, int w, int) { return std::pair{y, w - 1 - x}; }},
    {"mirrored", {-1, 0, 0, 1, 64, 0}, false, [](int x, int y, int w, int) { return std::pair{w - 1 - x, y}; }},
};

TEST(OrientedPixels, EveryPlaneTurnsAsTheTrackIsShown) {
    for (const MediaPixelFormat format : {MediaPixelFormat::bgra8, MediaPixelFormat::rgbaHalf, MediaPixelFormat::nv12,
                                          MediaPixelFormat::p010, MediaPixelFormat::yuv420p}) {
        const MediaPixelBuffer stored = numbered(format, 8, 6);
        for (const TurnCase& turn : kTurns) {
            SCOPED_TRACE(std::string(mediaPixelFormatName(format)) + " " + turn.name);
            const MediaPixelBuffer shown = orientedPixels(stored, turn.transform);
            ASSERT_EQ(shown.format, format);
            EXPECT_EQ(shown.width, turn.swaps ? 6 : 8);
            EXPECT_EQ(shown.height, turn.swaps ? 8 : 6);
            EXPECT_TRUE(shown.hasTightLayout());
            for (int plane = 0; plane < planeCount(format); ++plane) {
                const Layout l = layoutOf(format, plane);
                const int w = 8 / l.divideX, h = 6 / l.divideY;
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x) {
                        const auto [ox, oy] = turn.lands(x, y, w, h);
                        ASSERT_TRUE(sameGroup(stored, x, y, shown, ox, oy, plane)) << plane << ": " << x << "," << y;
                    }
            }
        }
    }
}

TEST(OrientedPixels, UprightAndUnturnableTransformsLeaveThePicture) {
    const MediaPixelBuffer stored = numbered(MediaPixelFormat::nv12, 8, 6);
    const AffineTransform kept[] = {AffineTransform::identity(), AffineTransform::translation(5, 0),
                                    AffineTransform::rotation(0.3), AffineTransform::scale(2, 2)};
    for (const AffineTransform& t : kept) {
        EXPECT_FALSE(reorients(t));
        EXPECT_EQ(orientedPixels(stored, t).planes, stored.planes);
    }
    EXPECT_TRUE(reorients({0, 1, -1, 0, 48, 0}));
    // A 4:2:2 picture mirrors but cannot turn a quarter without resampling its chroma.
    const MediaPixelBuffer wide = numbered(MediaPixelFormat::yuv422p10, 8, 6);
    EXPECT_EQ(orientedPixels(wide, {0, 1, -1, 0, 48, 0}).width, 8);
    EXPECT_NE(orientedPixels(wide, {-1, 0, 0, 1, 64, 0}).planes, wide.planes);
}

} // namespace
} // namespace tw::test
