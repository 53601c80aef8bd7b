/*
 * Draws shape masks as small grey images on the CPU and checks single pixels, where 255 means
 * fully covered and 0 means not covered. Most cases go through one helper that fixes a square
 * picture and a centred shape, leaving form, inversion, turn and feather to vary. Empty sizes and
 * the inversion of finished images are checked separately.
 */
#include "Rendering/Masks/MaskPreviewImages.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <numbers>

namespace tw {
namespace {

// Dereferences the optional result directly, which relies on the fixed 200 × 200 size being
// non-empty.
GreyImage preview(MaskShape shape, bool invert, Float2 halfSize, float rotation, float feather) {
    return *shapeMaskPreviewImage(shape, invert, 200, 200, {0.5f, 0.5f}, halfSize, rotation, feather, 1.0f);
}

TEST(MaskPreview, RadialCoversTheCentreWithASoftEdgeAtItsRadius) {
    // The radius is 0.18 × 200 = 36 pixels, which puts the edge at x = 136 from the centre at 100.
    // Coverage is half there, so the two columns beside it average about 128.
    const GreyImage image = preview(MaskShape::radial, false, {0.18f, 0.18f}, 0, 0.06f);
    EXPECT_EQ(image.at(100, 100), 255);
    EXPECT_EQ(image.at(0, 0), 0);
    EXPECT_EQ(image.at(199, 199), 0);
    // The edge at 0.18 of the height lies between columns 135 and 136.
    EXPECT_NEAR((image.at(135, 100) + image.at(136, 100)) / 2.0, 128, 2);
    const GreyImage inverted = preview(MaskShape::radial, true, {0.18f, 0.18f}, 0, 0.06f);
    EXPECT_EQ(inverted.at(100, 100), 0);
    EXPECT_EQ(inverted.at(0, 0), 255);
}

TEST(MaskPreview, ZeroFeatherGivesAHardEdge) {
    const GreyImage image = preview(MaskShape::rectangle, false, {0.2f, 0.1f}, 0, 0);
    for (auto v : image.pixels) EXPECT_TRUE(v == 0 || v == 255);
}

TEST(MaskPreview, RotatedRectangleMatchesSwappedHalfSizes) {
    // A quarter turn swaps width and height. The float angle is not exactly π/2, so a difference
    // of one grey level is allowed.
    const GreyImage turned = preview(MaskShape::rectangle, false, {0.2f, 0.1f}, std::numbers::pi_v<float> / 2, 0.05f);
    const GreyImage swapped = preview(MaskShape::rectangle, false, {0.1f, 0.2f}, 0, 0.05f);
    for (std::size_t i = 0; i < turned.pixels.size(); ++i)
        EXPECT_LE(std::abs(turned.pixels[i] - swapped.pixels[i]), 1) << i;
}

TEST(MaskPreview, LinearCoversTheUpperSideUnlessTurned) {
    const GreyImage up = preview(MaskShape::linear, false, {0.25f, 0.25f}, 0, 0.1f);
    EXPECT_EQ(up.at(100, 10), 255);
    EXPECT_EQ(up.at(100, 190), 0);
    const GreyImage down = preview(MaskShape::linear, false, {0.25f, 0.25f}, std::numbers::pi_v<float>, 0.1f);
    EXPECT_EQ(down.at(100, 10), 0);
    EXPECT_EQ(down.at(100, 190), 255);
}

TEST(MaskPreview, EmptySizesGiveNothingAndInversionComplements) {
    // Either side being zero is enough to give no image.
    EXPECT_FALSE(shapeMaskPreviewImage(MaskShape::radial, false, 0, 200, {0.5f, 0.5f}, {0.1f, 0.1f}, 0, 0.1f, 1));
    EXPECT_FALSE(shapeMaskPreviewImage(MaskShape::radial, false, 200, 0, {0.5f, 0.5f}, {0.1f, 0.1f}, 0, 0.1f, 1));
    const auto white = invertedMaskImage(GreyImage(12, 7, 0));
    ASSERT_TRUE(white);
    EXPECT_EQ(*white, GreyImage(12, 7, 255));
    // Inversion is 255 minus the value, so 100 becomes 155.
    GreyImage ramp(3, 1);
    ramp.pixels = {0, 100, 255};
    EXPECT_EQ(invertedMaskImage(ramp)->pixels, (std::vector<std::uint8_t>{255, 155, 0}));
    EXPECT_FALSE(invertedMaskImage(GreyImage()));
}

} // namespace
} // namespace tw
