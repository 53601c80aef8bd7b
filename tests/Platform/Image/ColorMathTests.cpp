/*
 * Holds the scalar maths of colour conversion and pixel storage to error bounds or exact results.
 * The encoders are pinned to known values and to their inverses, while toSpace and fromSpace serve
 * as the reference for the FastTransfer approximations. Half rounding builds up in the same way:
 * scalar roundToHalf is checked against a table of cases, then supplies the expected values for
 * the span version and for 16-bit storage. Curves are compared within a tolerance, half rounding
 * exactly.
 */
#include "Platform/Image/ColorSpaceMath.h"
#include "Platform/Image/PixelFormatRounding.h"
#include "Platform/Image/PowerCurveApprox.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace tw {
namespace {

// An input and its expected result. The half rounding table reuses it, with linear as the value to
// round and encoded as the rounded one.
struct Known {
    float linear;
    float encoded;
};

TEST(ColorMath, transferCurvesMatchTheStandardsAndAreOdd) {
    // Values computed by hand from the published formulas.
    const std::vector<Known> bt709 = {{0.0f, 0.0f}, {0.01f, 0.045f}, {0.018f, 1.099f * std::pow(0.018f, 0.45f) - 0.099f},
                                      {0.5f, 1.099f * std::pow(0.5f, 0.45f) - 0.099f}, {1.0f, 1.0f}};
    for (const auto& k : bt709) {
        EXPECT_NEAR(color::bt709Encode(k.linear), k.encoded, 1e-6f) << k.linear;
        EXPECT_NEAR(color::bt709Encode(-k.linear), -k.encoded, 1e-6f) << k.linear;
    }
    const std::vector<Known> srgb = {{0.0f, 0.0f}, {0.002f, 0.02584f}, {0.5f, 0.735357f}, {1.0f, 1.0f}};
    for (const auto& k : srgb) {
        EXPECT_NEAR(color::srgbEncode(k.linear), k.encoded, 1e-5f) << k.linear;
        EXPECT_NEAR(color::srgbEncode(-k.linear), -k.encoded, 1e-5f) << k.linear;
    }
}

TEST(ColorMath, inversesUndoTheCurvesEverywhereIncludingTheSplits) {
    // Samples sit on and beside both splits, 0.0031308 for sRGB and 0.018 for BT.709, where encode
    // and decode could pick different branches. Values below 0 and above 1 must survive the round
    // trip too.
    const std::vector<float> values = {-2.0f, -0.5f, -0.018f, -0.001f, 0.0f, 0.0031308f, 0.00313f, 0.017999f,
                                       0.018f, 0.0180001f, 0.2f, 0.9f, 1.0f, 1.5f, 8.0f};
    for (float v : values) {
        // The tolerance is absolute up to magnitude 1 and relative above it: 8.0 may be off by
        // 1.6e-5.
        EXPECT_NEAR(color::bt709Decode(color::bt709Encode(v)), v, 2e-6f * std::max(1.0f, std::fabs(v))) << v;
        EXPECT_NEAR(color::srgbDecode(color::srgbEncode(v)), v, 2e-6f * std::max(1.0f, std::fabs(v))) << v;
        EXPECT_EQ(color::toSpace(v, ColorSpace::extendedLinearSRGB), v);
    }
}

TEST(ColorMath, fastCurvesStayWithinTheirErrorBound) {
    for (ColorSpace space : {ColorSpace::sRGB, ColorSpace::itur709}) {
        const auto& fast = color::FastTransfer::forSpace(space);
        float worstEncode = 0.0f, worstDecode = 0.0f;
        for (int i = -4000; i <= 12000; ++i) {
            // Covers about -1 to 3 in steps of 0.00025; the small offset keeps the samples off
            // round values such as 0 and 1.
            const float v = float(i) / 4000.0f + 0.000137f;
            worstEncode = std::max(worstEncode, std::fabs(fast.encode(v) - color::toSpace(v, space)));
            worstDecode = std::max(worstDecode, std::fabs(fast.decode(v) - color::fromSpace(v, space)));
        }
        EXPECT_LT(worstEncode, 1e-5f);
        EXPECT_LT(worstDecode, 1e-5f);
        EXPECT_TRUE(std::isnan(fast.encode(std::numeric_limits<float>::quiet_NaN())));
    }
}

TEST(ColorMath, shortPowerPolynomialsFollowTheCurvesGammasWithinTheirBounds) {
    struct Case {
        int degree;
        double bound;
    };
    for (double gamma : {0.45, 1.0 / 0.45, 1.0 / 2.4, 2.4})
        for (const Case& c : {Case{5, 2e-6}, Case{6, 1e-6}}) {
            // Coefficients come highest power first, so degree 5 gives six of them and p[0] ends
            // up multiplying m^5 in the Horner loop below.
            const std::vector<float> p = color::mantissaPowerPolynomial(gamma, c.degree);
            ASSERT_EQ(p.size(), std::size_t(c.degree + 1));
            double worst = 0.0;
            for (int i = 0; i <= 1 << 16; ++i) {
                // Both ends of [1, 2] are sampled. Since (m * 2^e)^gamma = m^gamma * 2^(e *
                // gamma), a relative error bound on the mantissa carries over to other exponents,
                // which is why the error is divided by exact.
                const float m = 1.0f + float(i) / float(1 << 16);
                float value = p[0];
                for (std::size_t k = 1; k < p.size(); ++k) value = std::fma(value, m, p[k]);
                const double exact = std::pow(double(m), gamma);
                worst = std::max(worst, std::fabs(value - exact) / exact);
            }
            EXPECT_LT(worst, c.bound) << "gamma " << gamma << " degree " << c.degree;
        }
}

TEST(HalfRounding, roundsToNearestHalfWithTiesToEven) {
    const float inf = std::numeric_limits<float>::infinity();
    // 65520 lies midway between 65504, the largest finite half, and 65536, so the tie goes to
    // infinity while 65519 still rounds down.
    const std::vector<Known> cases = {
        {1.0f, 1.0f},
        {1.0f + 1.0f / 4096.0f, 1.0f},                   // below half an ulp (ulp 1/1024)
        {1.0f + 1.0f / 2048.0f, 1.0f},                   // tie: to even
        {1.0f + 3.0f / 2048.0f, 1.0f + 2.0f / 1024.0f},  // tie: to even, upwards
        {1.0f + 1.5f / 1024.0f, 1.0f + 2.0f / 1024.0f},
        {-0.333333f, -0.333251953125f},
        {65504.0f, 65504.0f},
        {65519.0f, 65504.0f},
        {65520.0f, inf},
        {-1e6f, -inf},
        {std::ldexp(1.0f, -24), std::ldexp(1.0f, -24)}, // smallest subnormal
        {std::ldexp(1.0f, -26), 0.0f},
        {std::ldexp(3.0f, -25), std::ldexp(1.0f, -23)}, // subnormal tie to even
        {1e-4f, 0.0001000165939331054688f},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(roundToHalf(c.linear), c.encoded) << c.linear;
        float buffer[1] = {c.linear};
        roundToHalf(buffer, 1);
        EXPECT_EQ(buffer[0], c.encoded) << c.linear;
    }
    // Tested apart from the table because NaN never equals itself.
    EXPECT_TRUE(std::isnan(roundToHalf(std::numeric_limits<float>::quiet_NaN())));
}

TEST(HalfRounding, spanVersionAgreesWithTheScalarOneOnASweep) {
    std::vector<float> values;
    for (int e = -30; e <= 17; ++e)
        for (int m = 0; m < 64; ++m) {
            // Adds 0, 1/8 or 1/4 of a half's ulp to the mantissa, so normal values need real
            // rounding; the exponents run from below the smallest subnormal to past overflow.
            const float v = std::ldexp(1.0f + m / 64.0f + 1.0f / 8192.0f * (m % 3), e);
            values.push_back(v);
            values.push_back(-v);
        }
    std::vector<float> rounded = values;
    roundToHalf(rounded.data(), rounded.size());
    for (std::size_t i = 0; i < values.size(); ++i) ASSERT_EQ(rounded[i], roundToHalf(values[i])) << values[i];
    // Counts that leave every vector width a tail, starting off any alignment.
    for (std::size_t count = 1; count <= 40; ++count) {
        std::vector<float> part(values.begin() + 3, values.begin() + 3 + static_cast<std::ptrdiff_t>(count));
        roundToHalf(part.data(), part.size());
        for (std::size_t i = 0; i < count; ++i) ASSERT_EQ(part[i], roundToHalf(values[3 + i])) << count << " values";
    }
}

// Halves stored and read back are the floats roundToHalf gives, whether eight
// at a time (F16C) or one at a time (the tails, and CPUs without it).
TEST(HalfRounding, storedHalvesReadBackAsTheRoundedFloatsOnEveryPath) {
    const float inf = std::numeric_limits<float>::infinity();
    // 6.1e-5 falls just under the smallest normal half, 2^-14, and so is stored as a subnormal.
    std::vector<float> values = {0.0f, -0.0f, inf, -inf, 65504.0f, 65520.0f, -70000.0f, std::ldexp(1.0f, -24),
                                 std::ldexp(3.0f, -25), std::ldexp(1.0f, -26), 6.1e-5f, -3.3e-7f,
                                 std::numeric_limits<float>::quiet_NaN()};
    // With m % 3 == 2 the extra 2/4096 is exactly half an ulp, a tie for normal halves; odd m
    // gives negative values.
    for (int e = -26; e <= 16; ++e)
        for (int m = 0; m < 16; ++m) values.push_back(std::ldexp(1.0f + m / 16.0f + 1.0f / 4096.0f * (m % 3), e) * (m % 2 ? -1.0f : 1.0f));
    std::vector<std::uint16_t> together(values.size());
    floatsToHalves(values.data(), together.data(), values.size());
    std::vector<float> back(values.size());
    halvesToFloats(together.data(), back.data(), values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        std::uint16_t alone = 0;
        floatsToHalves(&values[i], &alone, 1);
        ASSERT_EQ(alone, together[i]) << values[i];
        float one = 0.0f;
        halvesToFloats(&alone, &one, 1);
        // Comparing bits tells -0.0 from 0.0 and lets NaNs be compared, neither of which float
        // equality can do.
        ASSERT_EQ(std::bit_cast<std::uint32_t>(one), std::bit_cast<std::uint32_t>(back[i])) << values[i];
        // Both paths must agree on a NaN's bits, but its payload is not held to roundToHalf's.
        if (std::isnan(values[i])) {
            EXPECT_TRUE(std::isnan(back[i]));
            continue;
        }
        ASSERT_EQ(std::bit_cast<std::uint32_t>(back[i]), std::bit_cast<std::uint32_t>(roundToHalf(values[i]))) << values[i];
    }
}

TEST(FormatRounding, eightBitFormatsQuantiseAndClamp) {
    float rgba[8] = {-0.5f, 0.5f, 2.0f, 0.25f, 0.31f, 0.9f, 0.1f, 0.0f};
    // The count is in pixels, so 2 covers all eight floats. For example, 0.5 * 255 = 127.5 becomes
    // 128, and -0.5 and 2.0 clamp to 0 and 1.
    roundToFormat(rgba, 2, PixelFormat::rgba8Unorm);
    const float expected[8] = {0.0f, 128 / 255.0f, 1.0f, 64 / 255.0f, 79 / 255.0f, 230 / 255.0f, 26 / 255.0f, 0.0f};
    for (int i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(rgba[i], expected[i]) << i;
    float mask[4] = {0.5f, 0.9f, 0.1f, 0.2f};
    // A single-channel format keeps only red: 0.5 is spread over the three colour channels, 0.9
    // and 0.1 are dropped, and alpha becomes 1.
    roundToFormat(mask, 1, PixelFormat::r8Unorm);
    for (int c = 0; c < 3; ++c) EXPECT_FLOAT_EQ(mask[c], 128 / 255.0f);
    EXPECT_EQ(mask[3], 1.0f);
    // The second argument is a fallback, used only when the first is unspecified.
    EXPECT_EQ(effectiveFormat(PixelFormat::unspecified, PixelFormat::rgba16Float), PixelFormat::rgba16Float);
    EXPECT_EQ(effectiveFormat(PixelFormat::rgba8Unorm, PixelFormat::rgba16Float), PixelFormat::rgba8Unorm);
}

} // namespace
} // namespace tw
