/*
 * Covers film grain from its numbers to its pixels. Seed, amount, size, colour amount and frame
 * size go into a pure parameter calculation, whose results are checked against the standard
 * recipe. The filter then combines the picture with a tileable grain plate, or hands the picture
 * back when the amount, a parameter or the plate gives it nothing to apply. The last tests measure
 * the plate and the rendered grain statistically, because single pixels of noise say little.
 */
#include "Rendering/Finishing/AssetImages.h"
#include "Rendering/Finishing/GrainLayerParameters.h"
#include "Rendering/Finishing/MTIFilmGrainFilter.h"

#include "FinishingTestSupport.h"
#include "Platform/Image/ColorSpaceMath.h"

#include <cmath>
#include <limits>

namespace tw {
namespace {

using finishingtest::param;

const FilmGrainRecipe& recipe() { return FilmGrainRecipe::standard(); }

TEST(GrainLayerParameters, SizeSetsTheLayers) {
    // Sizes at or below 0.1, and NaN, all give the result for 0.1, the smallest size.
    for (float size : {0.1f, 0.0f, -3.0f, std::numeric_limits<float>::quiet_NaN()}) {
        const auto p = grainLayerParameters(1, 50, size, 0, 1920, 1080, recipe());
        EXPECT_NEAR(p.layerBWeight, 0.0f, 1e-7f) << size; // 0.1f lies a hair above 0.1
        EXPECT_EQ(p.layerShift, (Float2{0.37f, 0.0f})) << size;
        // Layer A repeats a plate shrunk to about 0.66 of its 768 pixels, so it fits 1080 / 506.7,
        // or about 2.13 times, into the height. Layer B uses the plate at full scale.
        EXPECT_FLOAT_EQ(p.layerAUVScale[1], static_cast<float>(1080 / (0.6597539553864471 * 768))) << size;
        EXPECT_FLOAT_EQ(p.layerBUVScale[1], 1080.0f / 768) << size;
    }
    // Size 1: t = 0.64, h = 2^0.21 ≈ 1.1567, so the coarse layer mixes in.
    const auto coarse = grainLayerParameters(1, 50, 1, 0, 1920, 1080, recipe());
    // q is the logarithmic position of h between scale 1 and scale 1.6818, which is 2^0.75. That
    // makes it 0.21 / 0.75 = 0.28, and the expected weight 0.55 * 0.28 = 0.154.
    const double q = std::log(std::exp2(0.21)) / std::log(1.681792830507429);
    EXPECT_NEAR(coarse.layerBWeight, 0.55 * q, 1e-6);
    // Each plate scale keeps its own shift. The full-scale layer was B at the smallest size and is
    // A here, and its shift is 0 in both places.
    EXPECT_EQ(coarse.layerShift, (Float2{0.0f, 0.61f}));
    EXPECT_FLOAT_EQ(coarse.layerAUVScale[0], 1920.0f / 768);
    EXPECT_FLOAT_EQ(coarse.layerBUVScale[0], static_cast<float>(1920 / (1.681792830507429 * 768)));
}

TEST(GrainLayerParameters, ResolutionGainAndAmplitude) {
    EXPECT_DOUBLE_EQ(grainResolutionGain(1080, recipe()), 1.0);
    EXPECT_DOUBLE_EQ(grainResolutionGain(4320, recipe()), 1.076);
    EXPECT_DOUBLE_EQ(grainResolutionGain(240, recipe()), 1.116);
    // Between known sizes the gain is interpolated over the logarithm of the size. 1260 lies about
    // 0.536 of the way from 1080 to 1440, which gives 1 + 0.065 * 0.536, or about 1.0348.
    EXPECT_NEAR(grainResolutionGain(1260, recipe()), 1.0 + 0.065 * std::log2(1260.0 / 1080) / std::log2(1440.0 / 1080), 1e-12);

    const auto full = grainLayerParameters(7, 100, 0.5f, 0, 1920, 1080, recipe());
    EXPECT_NEAR(full.amplitude, 19.481 / 255 * 1.003, 1e-5);
    EXPECT_EQ(full.textureMix, 0.0f);
    EXPECT_EQ(full.toneParams, (Float4{0.13f, 0.55f, 1.3508249397483822f, 0.5f}));
    // Amount 0 must give an amplitude of exactly 0, not merely a small one.
    EXPECT_EQ(grainLayerParameters(7, 0, 0.5f, 0, 1920, 1080, recipe()).amplitude, 0.0f);
}

TEST(GrainLayerParameters, ChromaFollowsTheColourAmount) {
    struct Case {
        float color;
        Float2 factor;
    };
    // The expected factors fit two straight lines that meet at colour 0.5, where both are 1. For
    // 0.75 they lie halfway from 1 to 6 and from 1 to 2.5, which gives 3.5 and 1.75. Colours
    // outside 0 to 1 act like the nearest end.
    const Case cases[] = {{0, {0, 0}}, {-1, {0, 0}}, {0.25f, {0.5f, 0.5f}}, {0.75f, {3.5f, 1.75f}}, {1, {6, 2.5f}}, {4, {6, 2.5f}}};
    for (const Case& c : cases) {
        // Amount 10: poly below 4.38625, so n = 1.392.
        const auto p = grainLayerParameters(1, 10, 0.5f, c.color, 100, 100, recipe());
        // For colour 0.75 this is 3.5 * 0.12 * 1.392 = 0.58464, and the second channel gets 1.75 *
        // 0.16 * 1.392 = 0.38976.
        EXPECT_NEAR(p.chromaParams[0], c.factor[0] * 0.12 * 1.392, 1e-6) << c.color;
        EXPECT_NEAR(p.chromaParams[1], c.factor[1] * 0.16 * 1.392, 1e-6) << c.color;
    }
}

TEST(GrainLayerParameters, SeedsPlaceThePlateReproducibly) {
    // The same seed must place the plate the same way on every call, so that a frame can be
    // rendered again with identical grain.
    const auto a = grainLayerParameters(12345, 50, 0.5f, 0, 640, 480, recipe());
    const auto again = grainLayerParameters(12345, 50, 0.5f, 0, 640, 480, recipe());
    const auto next = grainLayerParameters(12346, 50, 0.5f, 0, 640, 480, recipe());
    EXPECT_EQ(a.plateOffset, again.plateOffset);
    EXPECT_EQ(a.plateFlip, again.plateFlip);
    EXPECT_EQ(next.plateOffset[0], a.plateOffset[1]); // consecutive seeds share generator outputs
    for (float offset : a.plateOffset) {
        EXPECT_GE(offset, 0.0f);
        EXPECT_LT(offset, 1.0f);
        EXPECT_FLOAT_EQ(offset * 768, std::round(offset * 768)); // whole plate pixels
    }
    for (float flip : a.plateFlip) EXPECT_EQ(std::fabs(flip), 1.0f);
}

TEST(MTIFilmGrainFilter, GatesOnAmountParametersAndPlate) {
    const Image input = finishingtest::flat(16, 8, {0.2f, 0.2f, 0.2f, 1});
    const Image plate = finishingtest::flat(8, 8, {0.5f, 0.5f, 0.5f, 1});
    MTIFilmGrainFilter filter;
    EXPECT_FALSE(filter.outputImage(plate));
    filter.inputImage = input;
    filter.size = 0.5f;
    filter.amount = 0.01f;
    // The gate lies between the two amounts tried: 0.01 still returns the input itself, while 0.02
    // builds a kernel node.
    EXPECT_TRUE(filter.outputImage(plate)->isSameImage(input));
    filter.amount = 0.02f;
    const Image out = *filter.outputImage(plate);
    EXPECT_EQ(out.node().name, "filmGrainFragment");
    ASSERT_EQ(out.node().inputs.size(), 2u);
    // The picture is the first input and the plate the second.
    EXPECT_TRUE(out.node().inputs[0].isSameImage(input));
    EXPECT_TRUE(out.node().inputs[1].isSameImage(plate));
    EXPECT_EQ(out.size(), input.size());
    EXPECT_TRUE(filter.outputImage(std::nullopt)->isSameImage(input));

    for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        MTIFilmGrainFilter broken = filter;
        broken.size = bad;
        EXPECT_TRUE(broken.outputImage(plate)->isSameImage(input));
        // Starting again from the good filter restores the size, so the amount is the only bad
        // value in this check.
        broken = filter;
        broken.amount = bad;
        EXPECT_TRUE(broken.outputImage(plate)->isSameImage(input));
    }
}

TEST(GrainPlate, GeneratedPlateIsATileableUnitField) {
    const auto plate = grainPlate();
    ASSERT_TRUE(plate) << "the build writes GrainPlate16mm.png into bin/resources/Assets";
    EXPECT_EQ(plate->size(), (ImageSize{768, 768}));
    EXPECT_TRUE(plate->node().isOpaque);
    const PixelBuffer& pixels = *plate->node().pixels;
    for (std::size_t c = 0; c < 3; ++c) {
        double sum = 0, sum2 = 0, across = 0, inside = 0;
        for (int y = 0; y < 768; ++y)
            for (int x = 0; x < 768; ++x) {
                // Samples are measured from 0.5, the plate's middle value, so the sum shows its
                // bias and the squares its spread.
                const double v = pixels.pixel(x, y)[c] - 0.5;
                sum += v;
                sum2 += v * v;
            }
        for (int y = 0; y < 768; ++y) {
            // Compares the jump from the last column to the first with the jump between two
            // neighbouring columns in the middle. On a plate that tiles from left to right, both
            // are about equally large.
            across += std::fabs(pixels.pixel(767, y)[c] - pixels.pixel(0, y)[c]);
            inside += std::fabs(pixels.pixel(383, y)[c] - pixels.pixel(384, y)[c]);
        }
        const double n = 768.0 * 768.0;
        EXPECT_NEAR(sum / n, 0.0, 1e-3) << c;
        EXPECT_NEAR(std::sqrt(sum2 / n), 0.125, 0.01) << c;
        EXPECT_NEAR(across / inside, 1.0, 0.15) << c; // no seam where the plate wraps
    }
}

TEST(MTIFilmGrainFilter, GrainIsDeterministicAndZeroMean) {
    const Image grey = finishingtest::flat(256, 144, {0.18f, 0.18f, 0.18f, 1});
    MTIFilmGrainFilter filter;
    filter.inputImage = grey;
    filter.amount = 60;
    filter.size = 0.5f;
    filter.color = 0.5f;
    filter.seed = 0x9E3779B9u;
    const PixelBuffer first = finishingtest::render(*filter.outputImage());
    const PixelBuffer second = finishingtest::render(*filter.outputImage());
    EXPECT_EQ(first.rgba, second.rgba);

    const float encodedGrey = color::srgbEncode(0.18f);
    for (std::size_t c = 0; c < 3; ++c) {
        double sum = 0, sum2 = 0;
        for (std::size_t i = 0; i < first.pixelCount(); ++i) {
            // Deviations are taken after sRGB encoding. The curve is not linear, so grain that is
            // balanced in encoded values would show a shifted mean in linear light.
            const double delta = color::srgbEncode(first.rgba[4 * i + c]) - encodedGrey;
            sum += delta;
            sum2 += delta * delta;
        }
        const double n = static_cast<double>(first.pixelCount());
        const double deviation = std::sqrt(sum2 / n);
        // Without a plate the filter returns the input, whose deviation is near zero, so this
        // bound also catches a plate that was not found.
        EXPECT_GT(deviation, 0.005) << c;                  // visible grain
        EXPECT_LT(std::fabs(sum / n), 0.05 * deviation) << c; // centred on the picture
    }
    // Grain touches colour only, and alpha must stay exactly 1.
    for (std::size_t i = 0; i < first.pixelCount(); ++i) ASSERT_EQ(first.rgba[4 * i + 3], 1.0f);

    MTIFilmGrainFilter otherSeed = filter;
    otherSeed.seed += 1;
    EXPECT_NE(finishingtest::render(*otherSeed.outputImage()).rgba, first.rgba);
}

} // namespace
} // namespace tw
