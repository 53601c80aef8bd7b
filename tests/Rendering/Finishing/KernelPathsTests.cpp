// The finishing kernels' AVX2 paths against their portable versions, on inputs
// that reach every branch: greys, saturated and extended colours, values past
// the fast curves' range, NaN (which sends a group to the portable code), and
// spans whose length is not a multiple of eight.
#include "Rendering/Finishing/BlurEffectPass.h"
#include "Rendering/Finishing/ColorWheelsPushes.h"
#include "Rendering/Finishing/FilmGrainPass.h"
#include "Rendering/Finishing/FinishingKernels.h"
#include "Rendering/Finishing/HSLBands.h"
#include "Rendering/Finishing/MTIBlurEffectFilter.h"
#include "Platform/Image/ColorSpaceMath.h"
#include "Support/BlockFormChecks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace tw::finishing {
namespace {

constexpr int kCount = 203;

// A mix of colours; the first pixels are the awkward ones.
std::vector<float> chart() {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float special[][4] = {{0, 0, 0, 1},      {0.3f, 0.3f, 0.3f, 0.5f}, {1.8f, 0.05f, 0.02f, 1},
                                {-0.2f, 0.4f, 0.9f, 1}, {200, 1, 0.5f, 1},   {nan, 0.2f, 0.1f, 1},
                                {1e-9f, 2e-9f, 0, 1}, {1, 1, 1, 1}};
    std::vector<float> pixels;
    for (const auto& p : special) pixels.insert(pixels.end(), p, p + 4);
    for (int i = static_cast<int>(pixels.size() / 4); i < kCount; ++i) {
        const float u = static_cast<float>(i) / kCount;
        pixels.insert(pixels.end(), {u * u * 1.2f, 0.5f + 0.5f * std::sin(9 * u), 0.5f + 0.5f * std::cos(13 * u), 0.25f + 0.75f * u});
    }
    return pixels;
}

// Every float within `tolerance` (relative above 1), NaN where the portable gives NaN.
void expectSame(const std::vector<float>& portable, const std::vector<float>& avx2, float tolerance) {
    ASSERT_EQ(portable.size(), avx2.size());
    std::size_t mismatches = 0, first = 0;
    for (std::size_t i = 0; i < portable.size(); ++i) {
        const bool same = std::isnan(portable[i])
                              ? std::isnan(avx2[i])
                              : std::fabs(avx2[i] - portable[i]) <= tolerance * (1 + std::fabs(portable[i]));
        if (!same && mismatches++ == 0) first = i;
    }
    EXPECT_EQ(mismatches, 0u) << "first at float " << first << ": " << avx2[first] << " against " << portable[first];
}

class KernelPaths : public testing::Test {
protected:
    void SetUp() override {
        if (!finishingAvx2Available()) GTEST_SKIP() << "no AVX2 on this CPU";
    }
    const std::vector<float> in = chart();
    std::vector<float> portable = std::vector<float>(in.size()), avx2 = std::vector<float>(in.size());
};

TEST_F(KernelPaths, HSL) {
    const HSLBands bands = HSLBands::fromParams({{"hueAdjLo", Float4{0.3f, -0.2f, 0.5f, 0.1f}},
                                                 {"hueAdjHi", Float4{-0.4f, 0.2f, 0, 0.6f}},
                                                 {"satAdjLo", Float4{0.5f, -0.5f, 1, -1}},
                                                 {"satAdjHi", Float4{0.2f, 0.3f, -0.2f, 0.4f}},
                                                 {"lumAdjLo", Float4{0.4f, -0.3f, 0.2f, 0}},
                                                 {"lumAdjHi", Float4{-0.6f, 0.1f, 0.5f, -0.2f}}});
    hslSpanPortable(bands, in.data(), portable.data(), kCount);
    hslSpanAvx2(bands, in.data(), avx2.data(), kCount);
    expectSame(portable, avx2, 2e-5f);
}

// Only the orange band moves: hues from yellow round to red lie in neutral
// bands and keep their pixels bit for bit on both paths, in groups of eight
// that mix them with adjusted hues, and the adjusted ones still agree.
TEST_F(KernelPaths, HSLKeepsThePixelsOfNeutralBands) {
    const HSLBands bands = HSLBands::fromParams({{"hueAdjLo", Float4{0, 0.3f, 0, 0}},
                                                 {"satAdjLo", Float4{0, 0.5f, 0, 0}},
                                                 {"lumAdjLo", Float4{0, -0.2f, 0, 0}}});
    std::vector<float> hues(kCount), row;
    for (int i = 0; i < kCount; ++i) {
        hues[i] = std::fmod(static_cast<float>(i) * 37.0f, 360.0f);
        for (float n : {0.0f, 8.0f, 4.0f}) { // the encoded colour of hue h, saturation 0.6, lightness 0.5
            const float k = std::fmod(n + hues[i] / 30.0f, 12.0f);
            row.push_back(color::srgbDecode(0.5f - 0.3f * std::max(-1.0f, std::min({k - 3.0f, 9.0f - k, 1.0f}))));
        }
        row.push_back(0.75f);
    }
    std::vector<float> paths[2] = {std::vector<float>(row.size()), std::vector<float>(row.size())};
    hslSpanPortable(bands, row.data(), paths[0].data(), kCount);
    hslSpanAvx2(bands, row.data(), paths[1].data(), kCount);
    expectSame(paths[0], paths[1], 2e-5f);
    for (const std::vector<float>& out : paths) {
        for (std::size_t i = 0; i < hues.size(); ++i) {
            const bool neutral = hues[i] > 61 && hues[i] < 359;
            const bool moved = hues[i] > 1 && hues[i] < 59;
            const bool same = std::equal(out.begin() + 4 * i, out.begin() + 4 * i + 4, row.begin() + 4 * i);
            if (neutral) {
                EXPECT_TRUE(same) << "hue " << hues[i];
            } else if (moved) {
                EXPECT_FALSE(same) << "hue " << hues[i];
            }
        }
    }
}

// A small grain plate and a pass over it, its fine layer's plate advancing
// `fineScale` pixels a column; `flipped` mirrors the plate across.
std::shared_ptr<PixelBuffer> grainPlate() {
    auto plate = std::make_shared<PixelBuffer>(37, 29);
    for (std::size_t i = 0; i < plate->rgba.size(); ++i) plate->rgba[i] = 0.5f + 0.2f * std::sin(0.7f * static_cast<float>(i));
    return plate;
}

FilmGrainPass grainPass(const std::shared_ptr<PixelBuffer>& plate, float fineScale, bool flipped) {
    KernelParams params{{"layerAUVScale", Float2{fineScale, 1.7f}},
                        {"layerBUVScale", Float2{1.9f, 1.1f}},
                        {"layerShift", Float2{0.37f, 0.0f}},
                        {"plateOffset", Float2{0.25f, 0.5f}},
                        {"layerBWeight", 0.3f},
                        {"amplitude", 0.08f},
                        {"textureMix", 0.25f},
                        {"toneParams", Float4{0.13f, 0.55f, 1.35f, 0.5f}},
                        {"chromaParams", Float2{0.2f, 0.3f}}};
    if (flipped) params["plateFlip"] = Float2{-1, 1};
    return FilmGrainPass::make(params, plate);
}

TEST_F(KernelPaths, ColorWheels) {
    const WheelPushes pushes = WheelPushes::fromParams({{"hues", Float4{0.4f, 2.5f, -1.4f, 1}},
                                                        {"strength", Float4{1, 0.5f, 0.7f, 0.2f}},
                                                        {"lums", Float4{-0.5f, 0.3f, 0.6f, -0.2f}}});
    colorWheelsSpanPortable(pushes, in.data(), portable.data(), kCount);
    colorWheelsSpanAvx2(pushes, in.data(), avx2.data(), kCount);
    expectSame(portable, avx2, 2e-5f);
}

// Spans from a whole group of columns (where the AVX2 rows take a layer's
// taps from a window of the blended plate row when the plate advances at
// most a pixel a column) and from the middle of one; the fine layer's plate
// advancing less than a pixel a column, then more.
TEST_F(KernelPaths, FilmGrain) {
    const auto plate = grainPlate();
    for (float fineScale : {3.1f, 9.7f}) {
        const FilmGrainPass pass = grainPass(plate, fineScale, true);
        ASSERT_TRUE(pass.usable);
        for (int x : {5, 8})
            for (int y : {0, 17}) {
                SCOPED_TRACE(testing::Message() << "scale " << fineScale << ", from " << x << ", " << y);
                filmGrainSpanPortable(pass, in.data(), portable.data(), kCount, x, y, {240, 20});
                filmGrainSpanAvx2(pass, in.data(), avx2.data(), kCount, x, y, {240, 20});
                expectSame(portable, avx2, 2e-5f);
            }
    }
}

TEST_F(KernelPaths, BlurEffect) {
    const int width = 61, height = 23;
    std::vector<float> picture(static_cast<std::size_t>(width) * height * 4);
    for (std::size_t i = 0; i < picture.size(); ++i) picture[i] = ((i / 4 + i / 40) % 3) * 0.4f + 0.01f * (i % 4);
    const KernelInput input{picture.data(), width, height, static_cast<std::size_t>(width) * 4};
    for (std::int32_t mode : {MTIBlurEffectFilter::kMotion, MTIBlurEffectFilter::kZoom, MTIBlurEffectFilter::kSpin}) {
        const auto w = MTIBlurEffectFilter::tapWeights(mode, true);
        BlurEffectPass pass{};
        ASSERT_TRUE(BlurEffectPass::read({{"mode", mode},
                                          {"centre", Float2{0.4f, 0.6f}},
                                          {"direction", Float2{0.6f, 0.8f}},
                                          {"shape", Float4{float(width) / height, 0.02f, 0.45f, 0.7f}},
                                          {"weightsLo", Float4{w[0], w[1], w[2], w[3]}},
                                          {"weightsHi", Float4{w[4], w[5], w[6], w[7]}}},
                                         pass));
        std::vector<float> a(static_cast<std::size_t>(width) * 4), b(a.size());
        for (int y : {0, 11, 22}) {
            blurSpanPortable(pass, input, {width, height}, 0, y, width, a.data());
            blurSpanAvx2(pass, input, {width, height}, 0, y, width, b.data());
            expectSame(a, b, 1e-5f);
        }
    }
}

// The HSL and wheel kernels over channel blocks give their RGBA floats, groups
// sent to the portable code and the last pixels of a span included; one band
// moving alone sends most groups through the neutral copy.
TEST(KernelBlocks, HSLAndWheelsGiveTheirRgbaFloats) {
    registerHSLKernel();
    registerColorWheelsKernel();
    const HSLBands bands = HSLBands::fromParams({{"hueAdjLo", Float4{0.3f, -0.2f, 0.5f, 0.1f}},
                                                 {"satAdjHi", Float4{0.2f, 0.3f, -0.2f, 0.4f}},
                                                 {"lumAdjLo", Float4{0.4f, -0.3f, 0.2f, 0}}});
    const HSLBands orange = HSLBands::fromParams({{"hueAdjLo", Float4{0, 0.3f, 0, 0}}});
    const WheelPushes pushes = WheelPushes::fromParams({{"hues", Float4{0.4f, 2.5f, -1.4f, 1}},
                                                        {"strength", Float4{0.6f, 0.3f, 0.8f, 0.2f}},
                                                        {"lums", Float4{0.2f, -0.3f, 0.1f, 0.4f}}});
    EXPECT_TRUE(test::blockFormMatches(kHSLKernel, 1, {}, &bands));
    EXPECT_TRUE(test::blockFormMatches(kHSLKernel, 1, {}, &orange));
    EXPECT_TRUE(test::blockFormMatches(kColorWheelsKernel, 1, {}, &pushes));
}

// The grain from a whole group of columns (the windowed taps) and from the
// middle of one.
TEST(KernelBlocks, FilmGrainGivesItsRgbaFloats) {
    registerFilmGrainKernel();
    const auto plate = grainPlate();
    const FilmGrainPass pass = grainPass(plate, 3.1f, false);
    ASSERT_TRUE(pass.usable);
    for (int x : {200, 203}) EXPECT_TRUE(test::blockFormMatches(kFilmGrainKernel, 1, {}, &pass, x)) << "from " << x;
}

} // namespace
} // namespace tw::finishing
