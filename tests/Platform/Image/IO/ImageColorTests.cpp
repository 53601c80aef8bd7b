/*
 * Checks the step from stored samples to linear sRGB, both through decodeImage on small PNGs and
 * by calling convertToLinearSRGB on a hand-filled RawImage. The source colour comes from an ICC
 * profile, from cicp codes or, with neither, from sRGB, and sourceColorSpaceName tells which was
 * used. Values outside 0..1 must survive.
 */
#include <gtest/gtest.h>

#include "ImageFixtures.h"
#include "Platform/Image/IO/ColorManagement.h"
#include "Platform/Image/IO/ImageDecoder.h"
#include <algorithm>
#include <cmath>

namespace tw {
namespace {

TEST(ImageColor, displayP3RedLeavesTheSRGBGamutUnclipped)
{
    const auto p3 = test::displayP3Profile();
    const auto tagged = decodeImage(test::flatPNG(8, 8, {255, 0, 0}, p3));
    ASSERT_TRUE(tagged) << tagged.error().message;
    const float* red = tagged->pixels.pixel(3, 3);
    // P3 red in linear sRGB: (1.2249, -0.0421, -0.0196).
    EXPECT_NEAR(red[0], 1.2249f, 0.005f);
    EXPECT_NEAR(red[1], -0.0421f, 0.003f);
    EXPECT_NEAR(red[2], -0.0196f, 0.003f);
    EXPECT_EQ(tagged->sourceColorSpaceName, "Display P3");
    ASSERT_TRUE(tagged->iccProfile);
    // The embedded profile is handed on byte for byte, while the untagged image below reports
    // none.
    EXPECT_EQ(*tagged->iccProfile, p3);

    const auto untagged = decodeImage(test::flatPNG(8, 8, {255, 0, 0}, std::nullopt));
    ASSERT_TRUE(untagged);
    const float* plain = untagged->pixels.pixel(3, 3);
    EXPECT_FLOAT_EQ(plain[0], 1.0f);
    EXPECT_FLOAT_EQ(plain[1], 0.0f);
    EXPECT_FLOAT_EQ(plain[2], 0.0f);
    EXPECT_EQ(untagged->sourceColorSpaceName, "sRGB");
    EXPECT_FALSE(untagged->iccProfile);
}

TEST(ImageColor, untaggedUsesTheExactSRGBCurveOnBothSidesOfItsKnee)
{
    // 10/255 lies on the linear segment, 188/255 on the power segment.
    const auto dark = decodeImage(test::flatPNG(2, 2, {10, 188, 255}, std::nullopt));
    ASSERT_TRUE(dark);
    const float* p = dark->pixels.pixel(0, 0);
    // 10/255 = 0.0392 is just under the knee at 0.04045 and gives about 0.00304; 188/255 = 0.737
    // gives about 0.503.
    EXPECT_NEAR(p[0], (10.0 / 255.0) / 12.92, 1e-7);
    EXPECT_NEAR(p[1], std::pow((188.0 / 255.0 + 0.055) / 1.055, 2.4), 1e-6);
    EXPECT_FLOAT_EQ(p[2], 1.0f);
}

TEST(ImageColor, anUnusableProfileFallsBackToSRGBInsteadOfFailing)
{
    RawImage raw;
    raw.allocate(2, 2);
    std::fill(raw.samples.begin(), raw.samples.end(), 255);
    // Filler bytes that do not form a profile. White must still come out as 1, and the name
    // records the fallback.
    raw.iccProfile = std::vector<std::uint8_t>(200, 0x5A);
    const LinearImage linear = convertToLinearSRGB(raw);
    EXPECT_FLOAT_EQ(linear.pixels.pixel(1, 1)[0], 1.0f);
    EXPECT_EQ(linear.sourceColorSpaceName, "sRGB (embedded profile unreadable)");
}

TEST(ImageColor, cicpDisplayP3MapsLikeTheP3Profile)
{
    RawImage raw;
    raw.allocate(1, 1);
    raw.samples = {255, 0, 0, 255};
    // No ICC profile is set, so the codes alone must yield the P3 numbers of the first test.
    raw.cicp = CicpColor {12, 13};
    const LinearImage linear = convertToLinearSRGB(raw);
    EXPECT_NEAR(linear.pixels.pixel(0, 0)[0], 1.2249f, 0.005f);
    EXPECT_NEAR(linear.pixels.pixel(0, 0)[1], -0.0421f, 0.003f);
    EXPECT_EQ(linear.sourceColorSpaceName, "Display P3");
}

} // namespace
} // namespace tw
