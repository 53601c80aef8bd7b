/*
 * Checks that opaqueImageOnFill draws an image over opaque black at eight-bit sRGB precision, for
 * ordinary, out-of-range and empty images.
 */
#include "Platform/Image/OpaqueImageOnFill.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tw {
namespace {

TEST(OpaqueImageOnFill, DrawsOverBlackIntoEightBitSRGB) {
    struct Case {
        const char* label;
        float r, alpha;
        float expected; // red after drawing; alpha is always 1
    };
    const Case cases[] = {
        {"opaque", 1.0f, 1.0f, 1.0f},
        {"transparent", 1.0f, 0.0f, 0.0f},
        {"half covered", 1.0f, 0.5f, 0.5f},
        {"alpha above 1", 1.0f, 2.0f, 1.0f},
        {"alpha not a number", 1.0f, std::numeric_limits<float>::quiet_NaN(), 0.0f},
        {"beyond sRGB", 3.0f, 1.0f, 1.0f},
        {"below black", -0.5f, 1.0f, 0.0f},
    };
    PixelBuffer source(static_cast<int>(std::size(cases)), 1);
    for (int x = 0; x < source.width; ++x) {
        source.pixel(x, 0)[0] = cases[x].r;
        source.pixel(x, 0)[3] = cases[x].alpha;
    }
    const PixelBuffer drawn = opaqueImageOnFill(source);
    ASSERT_EQ(drawn.width, source.width);
    ASSERT_EQ(drawn.height, 1);
    for (int x = 0; x < source.width; ++x) {
        // The tolerance leaves room for eight-bit rounding: half cover gives linear 0.5, about
        // 187.5 of 255 in sRGB, and code 188 decodes to about 0.503.
        EXPECT_NEAR(drawn.pixel(x, 0)[0], cases[x].expected, 0.005f) << cases[x].label;
        EXPECT_EQ(drawn.pixel(x, 0)[3], 1.0f) << cases[x].label;
    }
}

TEST(OpaqueImageOnFill, KeepsOnlyWhatEightBitsHold) {
    PixelBuffer source(1, 1);
    source.pixel(0, 0)[1] = 0.2f;
    source.pixel(0, 0)[3] = 1.0f;
    const float green = opaqueImageOnFill(source).pixel(0, 0)[1];
    // Linear 0.2 encodes to about 123.6 of 255, between two codes, so the drawn green has to
    // differ from it. A value already on a code must then survive a second drawing.
    EXPECT_NE(green, 0.2f);
    EXPECT_EQ(opaqueImageOnFill(opaqueImageOnFill(source)).pixel(0, 0)[1], green) << "drawing again changes nothing";
}

TEST(OpaqueImageOnFill, EmptyImageComesBackEmpty) {
    EXPECT_EQ(opaqueImageOnFill(PixelBuffer()).pixelCount(), 0u);
}

} // namespace
} // namespace tw
