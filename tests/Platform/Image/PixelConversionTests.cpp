/*
 * Checks the conversions between packed sRGB codes and linear float pixels, in both directions and
 * for several channel layouts. Round trips must give back the codes they started from, and the
 * half-float packer is held to the float packer's output. Layouts are written as width, height,
 * channels and stride, the stride counted in values, with 0 for tightly packed rows.
 */
#include "Platform/Image/ColorSpaceMath.h"
#include "Platform/Image/PixelConversion.h"
#include "Platform/Image/PixelFormatRounding.h"
#include "ImageTestSupport.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

TEST(PixelConversion, everyEightBitCodeSurvivesARoundTrip) {
    std::vector<std::uint8_t> codes;
    // The 256 pixels fill the 64 by 4 layout, with alpha i beside unrelated colours. Pixel 0 has
    // green 255 under alpha 0, so the round trip holds only if colour is kept apart from alpha.
    for (int i = 0; i < 256; ++i) codes.insert(codes.end(), {std::uint8_t(i), std::uint8_t(255 - i), std::uint8_t(i / 2), std::uint8_t(i)});
    const auto pixels = pixelBufferFromSRGB8(codes, {64, 4, 4, 0});
    ASSERT_TRUE(pixels.has_value());
    // Pixel 1 holds code 1 in both red and alpha: red goes through the sRGB curve, alpha is
    // plainly divided by 255.
    EXPECT_NEAR(pixels->pixel(1, 0)[0], color::srgbDecode(1 / 255.0f), 1e-7f);
    EXPECT_NEAR(pixels->pixel(1, 0)[3], 1 / 255.0f, 1e-7f);
    EXPECT_EQ(srgb8FromPixelBuffer(*pixels, 4).value(), codes);
}

TEST(PixelConversion, sixteenBitCodesSurviveARoundTripWithStrideAndChannels) {
    // Three channels, rows padded to 10 values.
    std::vector<std::uint16_t> data(10 * 2);
    // The largest value, 19 * 3271 + 17 = 62166, fits in 16 bits, so the codes all differ and a
    // misplaced one shows up.
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = std::uint16_t(i * 3271 + 17);
    const auto pixels = pixelBufferFromSRGB16(data, {3, 2, 3, 10});
    ASSERT_TRUE(pixels.has_value());
    EXPECT_EQ(pixels->pixel(2, 1)[3], 1.0f);
    const auto packed = srgb16FromPixelBuffer(*pixels, 3).value();
    // Packing drops the row padding: 2 rows of 3 pixels with 3 channels make 18 values, and
    // indices 9 and 19 of the input are skipped.
    ASSERT_EQ(packed.size(), 18u);
    for (int y = 0; y < 2; ++y)
        for (int i = 0; i < 9; ++i) EXPECT_EQ(packed[std::size_t(y * 9 + i)], data[std::size_t(y * 10 + i)]);
}

TEST(PixelConversion, greyReadsIntoAllChannelsAndOutOfRangeValuesClamp) {
    const std::vector<std::uint8_t> grey = {0, 128, 255, 64};
    const auto pixels = pixelBufferFromSRGB8(grey, {2, 1, 2, 0});
    ASSERT_TRUE(pixels.has_value());
    EXPECT_EQ(pixels->pixel(1, 0)[0], pixels->pixel(1, 0)[2]);
    EXPECT_NEAR(pixels->pixel(1, 0)[3], 64 / 255.0f, 1e-7f);
    PixelBuffer wide(1, 1);
    wide.rgba = {-1.0f, 2.0f, 0.5f, 3.0f};
    // Linear 0.5 encodes to about 187.5 and rounds to 188; alpha 3 clamps to 255 like a colour.
    EXPECT_EQ(srgb8FromPixelBuffer(wide, 4).value(), (std::vector<std::uint8_t>{0, 255, 188, 255}));
}

// Every half value in every channel (NaN, infinities and subnormals among
// them), for each channel layout: halves pack to the codes of their floats.
TEST(PixelConversion, halvesPackToTheCodesOfTheirFloats) {
    // 512 * 128 = 65536 pixels, one for each 16-bit pattern.
    const HalfPixelBuffer halves = test::everyHalfInEveryChannel(512, 128);
    PixelBuffer floats = PixelBuffer::unfilled(512, 128);
    halvesToFloats(halves.rgba.data(), floats.rgba.data(), floats.rgba.size());
    for (int channels = 1; channels <= 4; ++channels) {
        SCOPED_TRACE(channels);
        const auto expected = srgb8FromPixelBuffer(floats, channels);
        const auto packed = srgb8FromHalfPixelBuffer(halves, channels);
        ASSERT_TRUE(expected && packed);
        EXPECT_TRUE(*packed == *expected);
    }
    EXPECT_EQ(srgb8FromHalfPixelBuffer(HalfPixelBuffer{}).error(), PixelConversionError::invalidSize);
    EXPECT_EQ(srgb8FromHalfPixelBuffer(halves, 5).error(), PixelConversionError::invalidChannelCount);
}

TEST(PixelConversion, badLayoutsAreRefused) {
    const std::vector<std::uint8_t> bytes(12);
    // Four pixels of four channels need 16 bytes, and there are 12.
    EXPECT_EQ(pixelBufferFromSRGB8(bytes, {2, 2, 4, 0}).error(), PixelConversionError::bufferTooSmall);
    EXPECT_EQ(pixelBufferFromSRGB8(bytes, {2, 1, 5, 0}).error(), PixelConversionError::invalidChannelCount);
    EXPECT_EQ(pixelBufferFromSRGB8(bytes, {0, 1, 4, 0}).error(), PixelConversionError::invalidSize);
    // A stride of 5 is shorter than a row of 2 * 3 = 6 values; that too is reported as a buffer
    // too small, although 12 bytes would hold the row.
    EXPECT_EQ(pixelBufferFromSRGB8(bytes, {2, 1, 3, 5}).error(), PixelConversionError::bufferTooSmall);
    EXPECT_EQ(srgb8FromPixelBuffer(PixelBuffer(), 4).error(), PixelConversionError::invalidSize);
}

} // namespace
} // namespace tw
