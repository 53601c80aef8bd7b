/*
 * Checks the eight-band HSL filter from its settings to its pixels. Each band clamps what is
 * written to it, the filter packs the bands into six vectors for the kernel, and neutral bands
 * skip the kernel altogether. The rendering tests use colours of known hue to show that a band
 * reaches only its own part of the hue circle and leaves greys and alpha alone.
 */
#include "Rendering/Finishing/HSLFilter.h"

#include "FinishingTestSupport.h"
#include "Platform/Image/ColorSpaceMath.h"

#include <cmath>
#include <limits>

namespace tw {
namespace {

using finishingtest::param;

TEST(HSLFilterBand, EveryWriteClamps) {
    struct Case {
        float in, hue, other;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Hue shifts are held to -180 to 180 and the other two values to -1 to 1, so 200 becomes 180
    // or 1. NaN becomes 0. The constructor and the setter must both do this.
    const Case cases[] = {{0.5f, 0.5f, 0.5f}, {200, 180, 1}, {-250, -180, -1}, {nan, 0, 0}};
    for (const Case& c : cases) {
        const HSLFilter::Band band(c.in, c.in, c.in);
        EXPECT_EQ(band.hueShift(), c.hue) << c.in;
        EXPECT_EQ(band.saturation(), c.other) << c.in;
        HSLFilter::Band written;
        written.setLuminance(c.in);
        EXPECT_EQ(written.luminance(), c.other) << c.in;
    }
}

TEST(HSLFilter, NeutralBandsReturnTheInputItself) {
    HSLFilter filter;
    EXPECT_FALSE(filter.outputImage());
    const Image input = finishingtest::flat(4, 4, {0.2f, 0.4f, 0.6f, 1});
    filter.inputImage = input;
    // These shifts are not zero but lie below the level that counts as a change, so the filter
    // still returns its input.
    filter.greens.setHueShift(0.005f);
    filter.blues.setSaturation(0.0009f);
    EXPECT_TRUE(filter.outputImage()->isSameImage(input));
}

TEST(HSLFilter, PacksBandsIntoSixVectors) {
    HSLFilter filter;
    filter.inputImage = finishingtest::flat(3, 2, {0.2f, 0.4f, 0.6f, 1});
    filter.outputPixelFormat = PixelFormat::rgba16Float;
    filter.reds.setHueShift(180);
    filter.magentas.setLuminance(0.002f);
    filter.aquas.setSaturation(-0.5f);
    const Image out = *filter.outputImage();
    EXPECT_EQ(out.node().name, "hsl_fragment");
    EXPECT_EQ(out.node().format, PixelFormat::rgba16Float);
    EXPECT_EQ(out.size(), (ImageSize{3, 2}));
    // The eight bands fill a Lo and a Hi vector per property. Reds come first in Lo, aquas first
    // in Hi and magentas last in Hi. Hue shifts are converted to radians, so 180 degrees arrives
    // as pi.
    EXPECT_FLOAT_EQ(param<Float4>(out, "hueAdjLo")[0], 3.1415927f);
    EXPECT_EQ(param<Float4>(out, "lumAdjHi"), (Float4{0, 0, 0, 0.002f}));
    EXPECT_EQ(param<Float4>(out, "satAdjHi"), (Float4{-0.5f, 0, 0, 0}));
    EXPECT_EQ(param<Float4>(out, "satAdjLo"), Float4{});
    EXPECT_EQ(param<Float4>(out, "hueAdjHi"), Float4{});
}

// A fully saturated colour of the given HSL hue, in the working space.
Float4 hueColour(float degrees) {
    const float h = degrees / 60.0f;
    // x is the channel that ramps within a 60 degree sector. For 90 degrees h is 1.5 and x is 0.5,
    // which gives {0.5, 1, 0}.
    const float x = 1.0f - std::fabs(std::fmod(h, 2.0f) - 1.0f);
    Float4 c{};
    switch (static_cast<int>(h)) {
    case 0: c = {1, x, 0, 1}; break;
    case 1: c = {x, 1, 0, 1}; break;
    case 2: c = {0, 1, x, 1}; break;
    case 3: c = {0, x, 1, 1}; break;
    case 4: c = {x, 0, 1, 1}; break;
    default: c = {1, 0, x, 1}; break;
    }
    // Encoded channels end up between 0.25 and 0.75, which leaves room for a shift either way
    // before they are decoded to linear light.
    for (int i = 0; i < 3; ++i) c[i] = color::srgbDecode(0.25f + 0.5f * c[i]);
    return c;
}

TEST(HSLFilter, ShiftingOneBandMovesOnlyItsHues) {
    // The number of hues must match the image width and the loop bound of 11 below.
    const float hues[] = {0, 30, 60, 90, 120, 150, 180, 240, 270, 300, 330};
    const Image input = finishingtest::imageOf(11, 1, [&](int x, int) { return hueColour(hues[x]); });
    HSLFilter filter;
    filter.inputImage = input;
    filter.greens = HSLFilter::Band(40, 0.5f, 0.3f);
    const PixelBuffer before = finishingtest::render(input);
    const PixelBuffer after = finishingtest::render(*filter.outputImage());
    for (int x = 0; x < 11; ++x) {
        float change = 0;
        for (int c = 0; c < 3; ++c) change = std::max(change, std::fabs(after.pixel(x, 0)[c] - before.pixel(x, 0)[c]));
        // The band ends exactly at 60 and 180 degrees, so those two hues must stay unchanged while
        // 90, 120 and 150 move.
        const bool inGreenBand = hues[x] > 60 && hues[x] < 180;
        if (inGreenBand)
            EXPECT_GT(change, 0.01f) << "hue " << hues[x];
        else
            EXPECT_LT(change, 1e-4f) << "hue " << hues[x];
        EXPECT_EQ(after.pixel(x, 0)[3], 1.0f);
    }
}

TEST(HSLFilter, GreysAndExtendedValuesSurvive) {
    const Image input = finishingtest::imageOf(2, 1, [](int x, int) {
        return x == 0 ? Float4{0.3f, 0.3f, 0.3f, 0.5f} : Float4{1.8f, 0.05f, 0.02f, 1};
    });
    HSLFilter filter;
    filter.inputImage = input;
    filter.reds = HSLFilter::Band(0, 0, 0.5f);
    const PixelBuffer out = finishingtest::render(*filter.outputImage());
    // Grey has no hue and so belongs to no band. The raised red luminance must not reach it.
    EXPECT_FLOAT_EQ(out.pixel(0, 0)[0], 0.3f);
    EXPECT_FLOAT_EQ(out.pixel(0, 0)[3], 0.5f);
    EXPECT_GT(out.pixel(1, 0)[0], 1.0f); // the part above 1 is kept
}

} // namespace
} // namespace tw
