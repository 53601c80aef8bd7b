/*
 * Tests the blacks and whites adjustment from the inside out. The AVX2 row function is compared
 * with the scalar curve it must follow, then the filter's setters are checked for clamping, and
 * its output node for the parameters it carries. Finally a ramp is rendered through the filter to
 * see that the tone order survives. Settings go in through the setters, and outputImage turns them
 * into either the untouched input or a kernel node.
 */
#include "Rendering/Adjustments/BlacksWhitesFilter.h"

#include "AdjustmentTestSupport.h"
#include "Platform/Image/CpuFeatures.h"
#include "Rendering/Adjustments/AdjustmentKernelsAvx2.h"
#include "Rendering/Adjustments/BlacksWhitesCurve.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace tw {
namespace {

using namespace adjustments_test;

// The vector path follows the curve value for value, with values below zero
// (lifted on their own scale) alone, mixed into groups of eight, or absent.
TEST(BlacksWhitesFilter, vectorPathFollowsTheCurveOnEitherSideOfZero) {
    if (!cpuHasAvx2Fma()) GTEST_SKIP() << "no AVX2 on this CPU";
    struct Case {
        const char* name;
        float low, high;
    };
    const Case cases[] = {{"below zero", -0.4f, -0.001f}, {"mixed", -0.3f, 1.4f}, {"above zero", 0.0f, 1.6f}};
    // The two curves have footprints 2 and 3, so the square and the general form are both
    // compared.
    for (const BlacksWhitesCurve& curve : {BlacksWhitesCurve::make(0.6f, -0.4f, 0.3f, 2.0f),
                                           BlacksWhitesCurve::make(-0.5f, 0.7f, 0.2f, 3.0f)}) {
        for (const Case& c : cases) {
            constexpr int kCount = 61; // seven groups and a tail
            std::vector<float> in, out(4 * kCount);
            for (int i = 0; i < kCount; ++i) {
                // 17 and 61 share no factor, so i * 17 modulo 61 takes each step from 0 to 60 once
                // in scattered order: 0, 17, 34, 51, 7 and so on. A sorted ramp would leave few
                // groups with both signs.
                const float u = static_cast<float>((i * 17) % kCount) / (kCount - 1);
                in.insert(in.end(), {c.low + u * (c.high - c.low), c.high - u * (c.high - c.low), 0.5f * (c.low + c.high), 1});
            }
            adjustments_avx2::blacksWhites({curve.blacks, curve.whites, curve.footprint, curve.lift, curve.square},
                                           in.data(), out.data(), kCount);
            float worst = 0;
            for (std::size_t i = 0; i < in.size(); ++i) {
                // Every fourth float is alpha, which must come through unchanged instead of
                // following the curve.
                const float expected = i % 4 == 3 ? in[i] : curve(in[i]);
                // The error is absolute for expected values up to 1 in size and relative above
                // that, so small values near zero do not inflate it.
                worst = std::max(worst, std::fabs(out[i] - expected) / std::max(1.0f, std::fabs(expected)));
            }
            EXPECT_LT(worst, 1e-5f) << c.name << ", blacks " << curve.blacks;
        }
    }
}

TEST(BlacksWhitesFilter, everyWriteIsClampedAndNaNBecomesTheLowerBound) {
    BlacksWhitesFilter f;
    EXPECT_EQ(f.blacks(), 0.0f);
    EXPECT_EQ(f.strength(), 0.18f);
    EXPECT_EQ(f.footprint(), 2.0f);
    f.setStrength(0.9f);
    EXPECT_EQ(f.strength(), 0.45f);
    f.setFootprint(0.0f);
    EXPECT_EQ(f.footprint(), 1.0f);
    f.setBlacks(-3.0f);
    EXPECT_EQ(f.blacks(), -1.0f);
    f.setWhites(INFINITY);
    EXPECT_EQ(f.whites(), 1.0f);
    f.setWhites(NAN);
    EXPECT_EQ(f.whites(), -1.0f);
    f.setStrength(NAN);
    EXPECT_EQ(f.strength(), 0.0f);
    // Levels are percentages: -50 becomes -0.5, while 250 becomes 2.5 and is clamped to 1.
    f.setLevels(-50, 250);
    EXPECT_EQ(f.blacks(), -0.5f);
    EXPECT_EQ(f.whites(), 1.0f);
    f.setLevels(1e300, NAN); // beyond the float range: saturates, no undefined narrowing
    EXPECT_EQ(f.blacks(), 1.0f);
    EXPECT_EQ(f.whites(), -1.0f);
}

TEST(BlacksWhitesFilter, gatesSmallRequestsAndCapsTheStrengthByFootprint) {
    const Image input = solid({0.3f, 0.3f, 0.3f, 1});
    BlacksWhitesFilter f;
    EXPECT_TRUE(f.outputImage().isNull());
    f.inputImage = input;
    f.setBlacks(0.0005f);
    f.setWhites(-0.0009f);
    EXPECT_TRUE(f.outputImage().isSameImage(input));
    f.setBlacks(0.5f);
    f.setStrength(0.0f);
    EXPECT_TRUE(f.outputImage().isSameImage(input));

    struct Case {
        float footprint, strength, effective;
    };
    // The effective strength is the smaller of the request and 0.95 / footprint. Footprint 4
    // allows 0.2375 and cuts 0.45 down, while footprint 2 allows 0.475 and leaves it alone.
    for (const Case c : {Case{4, 0.45f, 0.2375f}, Case{2, 0.45f, 0.45f}, Case{1, 0.45f, 0.45f},
                         Case{3, 0.45f, 0.95f / 3}, Case{2, 0.18f, 0.18f}}) {
        f.setFootprint(c.footprint);
        f.setStrength(c.strength);
        const Image out = f.outputImage();
        ASSERT_EQ(out.node().name, "blacks_whites_fragment");
        // Whites of -0.0009 arrive unchanged although that is too small to act alone: once blacks
        // pass the gate, both values are handed on.
        EXPECT_EQ(param<Float4>(out, "params"), (Float4{0.5f, -0.0009f, c.effective, c.footprint}));
        EXPECT_EQ(out.size(), input.size());
    }
}

// A ramp of linear values 0 ... 1.2 along x.
Image ramp(int w = 121) {
    // At the default width the step is 1.2 / 120 = 0.01, so pixel x holds x / 100. The reads at 50
    // and 100 below depend on that.
    return pixels(w, 1, [&](int x, int) {
        const float v = 1.2f * static_cast<float>(x) / static_cast<float>(w - 1);
        return Float4{v, v, v, 1};
    });
}

TEST(BlacksWhitesFilter, movesTheEndsOfTheScaleAndStaysIncreasing) {
    struct Case {
        float blacks, whites;
    };
    for (const float footprint : {1.0f, 1.5f, 2.0f, 3.0f, 4.0f})
        for (const Case c : {Case{-1, -1}, Case{1, 1}, Case{-1, 1}, Case{1, -1}}) {
            SCOPED_TRACE(::testing::Message() << "footprint " << footprint << " blacks " << c.blacks << " whites "
                                              << c.whites);
            BlacksWhitesFilter f;
            f.inputImage = ramp();
            f.setFootprint(footprint);
            f.setStrength(0.45f);
            f.setBlacks(c.blacks);
            f.setWhites(c.whites);
            const PixelBuffer out = render(f.outputImage());
            // Equal neighbours are allowed, because crushed blacks can leave a flat run at 0.
            for (int x = 1; x < out.width; ++x) ASSERT_GE(out.pixel(x, 0)[0], out.pixel(x - 1, 0)[0]) << x;
            EXPECT_GE(out.pixel(0, 0)[0], 0.0f); // a crushed black stops at 0
            if (c.blacks > 0) {
                EXPECT_GT(out.pixel(0, 0)[0], 0.0f);
            }
            const float white = out.pixel(100, 0)[0]; // linear 1.0
            if (c.whites > 0) {
                EXPECT_GT(white, 1.0f);
            } else {
                EXPECT_LT(white, 1.0f);
            }
        }
    // At the defaults the mid-tones move far less than the ends.
    BlacksWhitesFilter f;
    f.inputImage = ramp();
    f.setBlacks(1.0f);
    const PixelBuffer out = render(f.outputImage());
    // With blacks at 1, pure black rises to the square of the default strength, 0.0324.
    EXPECT_NEAR(out.pixel(0, 0)[0], 0.18f * 0.18f, 1e-6f);
    EXPECT_LT(out.pixel(50, 0)[0] - 0.5f, 0.05f);
    EXPECT_FLOAT_EQ(out.pixel(0, 0)[3], 1.0f);
}

} // namespace
} // namespace tw
