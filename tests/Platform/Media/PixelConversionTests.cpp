#include "Platform/Media/ColorTags.h"
#include "Platform/Media/MediaPixelConversion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace tw::test {
namespace {

PixelBuffer ramp(int w, int h) {
    PixelBuffer p(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float* px = p.pixel(x, y);
            px[0] = float(x) / float(w - 1);
            px[1] = float(y) / float(h - 1);
            px[2] = 0.5f;
            px[3] = 1.0f;
        }
    return p;
}

// Through each Y'CbCr layout and back: chroma subsampling of a smooth ramp
// keeps values close; a wrong matrix or range would shift them far more.
TEST(PixelConversion, YCbCrRoundTripsKeepCodedValues) {
    const ColorTagSet tags{std::string(ColorPrimaries::ITU_R_2020), std::string(TransferFunction::ITU_R_709_2),
                           std::string(YCbCrMatrix::ITU_R_2020), false};
    const PixelBuffer source = ramp(32, 16);
    for (MediaPixelFormat format : {MediaPixelFormat::yuv420p, MediaPixelFormat::yuv420p10, MediaPixelFormat::nv12,
                                    MediaPixelFormat::p010, MediaPixelFormat::yuv422p10, MediaPixelFormat::rgbaHalf,
                                    MediaPixelFormat::bgra8}) {
        auto coded = fromPixelBuffer(source, format, tags);
        ASSERT_TRUE(coded) << mediaPixelFormatName(format);
        EXPECT_EQ(coded->colorTags.yCbCrMatrix, tags.yCbCrMatrix);
        auto back = toPixelBuffer(*coded);
        ASSERT_TRUE(back);
        double worst = 0;
        for (int y = 2; y < 14; ++y)
            for (int x = 2; x < 30; ++x)
                for (int c = 0; c < 3; ++c)
                    worst = std::max(worst, double(std::abs(back->pixel(x, y)[c] - source.pixel(x, y)[c])));
        EXPECT_LT(worst, 0.03) << mediaPixelFormatName(format);
    }
}

TEST(PixelConversion, ResizesAndRejectsEmptyBuffers) {
    auto coded = fromPixelBuffer(ramp(32, 16), MediaPixelFormat::bgra8, {});
    ASSERT_TRUE(coded);
    auto half = convertPixelBuffer(*coded, MediaPixelFormat::nv12, 16, 8);
    ASSERT_TRUE(half);
    EXPECT_EQ(half->width, 16);
    EXPECT_EQ(half->height, 8);
    EXPECT_FALSE(convertPixelBuffer(MediaPixelBuffer{}, MediaPixelFormat::bgra8));
    EXPECT_FALSE(fromPixelBuffer(PixelBuffer{}, MediaPixelFormat::bgra8, {}));
}

} // namespace
} // namespace tw::test
