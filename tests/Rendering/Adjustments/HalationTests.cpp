/*
 * Tests the glow effect behind halation and bloom, from its parameters to its finished pixels. The
 * extract pass shrinks the picture and keeps its highlights, a near and a far blur spread them at
 * two scales, and the composite adds both back onto the picture. Some tests inspect the node graph
 * for sizes, radii and formats without rendering it. Others recompute the kernels' formulas pixel
 * by pixel and demand identical bits, so a change in the order of the arithmetic can fail them.
 * The last compares inputs kept in half precision with the same inputs rendered beforehand.
 */
#include "Platform/Image/Filters.h"
#include "Platform/Image/OutputFormat.h"
#include "Platform/Image/ToneMath.h"
#include "Rendering/Adjustments/AdjustmentKernels.h"
#include "Rendering/Adjustments/HalationPasses.h"
#include "Rendering/Adjustments/StretchedSampling.h"

#include "AdjustmentTestSupport.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace tw {
namespace {

using namespace adjustments_test;

TEST(HalationParameters, theTwoLooksFollowTheirGlowAndThreshold) {
    const HalationParameters halation = HalationParameters::halation(0.5f, 1.0f);
    EXPECT_FLOAT_EQ(halation.kneeCenter, 0.85f);
    EXPECT_EQ(halation.kneeWidth, 0.18f);
    EXPECT_EQ(halation.crossBlend, (Float2{0.3f, 0.2f}));
    EXPECT_FALSE(halation.scalarKnee);
    EXPECT_EQ(halation.highlightEmphasis, 0.0f);
    EXPECT_EQ(halation.tailMix, (Float3{0.5f, 0.25f, 0.1f}));
    EXPECT_EQ(halation.channelReturn, (Float3{1.0f, 0.38f, 0.14f}));
    EXPECT_EQ(halation.gain, 2.4f);
    EXPECT_FLOAT_EQ(halation.blurSigmas[0], 0.007f);
    EXPECT_FLOAT_EQ(halation.blurSigmas[1], 0.0305f);

    const HalationParameters bloom = HalationParameters::bloom(1.0f, 0.5f);
    EXPECT_FLOAT_EQ(bloom.kneeCenter, 0.5f);
    EXPECT_EQ(bloom.kneeWidth, 0.12f);
    EXPECT_EQ(bloom.crossBlend, (Float2{0, 0}));
    EXPECT_TRUE(bloom.scalarKnee);
    EXPECT_EQ(bloom.highlightEmphasis, 2.0f);
    EXPECT_EQ(bloom.tailMix, (Float3{0.55f, 0.55f, 0.55f}));
    EXPECT_EQ(bloom.channelReturn, (Float3{1, 1, 1}));
    EXPECT_EQ(bloom.gain, 3.0f);
    EXPECT_FLOAT_EQ(bloom.blurSigmas[0], 0.013f);
    EXPECT_FLOAT_EQ(bloom.blurSigmas[1], 0.075f);
    // The threshold is clamped to 0 ... 1 and then mapped to 0.1 + 0.8 * threshold, so -1 gives
    // 0.1, 0.5 gives 0.5 and 3 gives 0.9.
    for (const auto& [threshold, centre] : {std::pair{0.0f, 0.1f}, {-1.0f, 0.1f}, {1.0f, 0.9f}, {3.0f, 0.9f}})
        EXPECT_FLOAT_EQ(HalationParameters::bloom(0.5f, threshold).kneeCenter, centre) << threshold;

    EXPECT_TRUE(bloom.isFinite());
    // NaN has to survive that clamp. If it were turned into a bound, isFinite could not report it
    // and the passes would build a glow from a meaningless setting.
    EXPECT_FALSE(HalationParameters::bloom(0.5f, NAN).isFinite());
    EXPECT_FALSE(HalationParameters::halation(INFINITY, 0.5f).isFinite());
}

TEST(HalationPasses, theExtractIsHalfFloatAtTheAskedSizeWithTheKneeParameters) {
    // The input asks for 8-bit output, so the half-float format expected below must be set by the
    // extract itself and not taken over from its input.
    const Image eightBit = withOutputFormat(filters::exposure(solid({1, 1, 1, 1}, 10, 6), 0.0f), PixelFormat::rgba8Unorm);
    const HalationParameters bloom = HalationParameters::bloom(0.5f, 0.5f);
    const Image extract = extractHalation(eightBit, bloom, 5, 3);
    ASSERT_FALSE(extract.isNull());
    EXPECT_EQ(extract.node().kind, NodeKind::kernel);
    EXPECT_EQ(extract.node().name, "halationExtractFragment");
    EXPECT_EQ(extract.size(), (ImageSize{5, 3}));
    EXPECT_EQ(extract.node().format, PixelFormat::rgba16Float);
    EXPECT_EQ(extract.node().params, (KernelParams{{"kneeCenter", 0.5f},
                                                   {"kneeWidth", 0.12f},
                                                   {"crossBlend", Float2{0, 0}},
                                                   {"scalarKnee", 1.0f},
                                                   {"highlightEmphasis", 2.0f}}));
    // The kernel takes floats, so the flag travels as 1 for the luminance knee and 0 for the
    // per-channel one.
    EXPECT_EQ(param<float>(extractHalation(eightBit, HalationParameters::halation(0.5f, 0.5f), 5, 3), "scalarKnee"), 0.0f);
    // A size of zero, a null picture and a non-finite parameter each give a null image, which a
    // caller has to check before using the result.
    EXPECT_TRUE(extractHalation(eightBit, bloom, 0, 3).isNull());
    EXPECT_TRUE(extractHalation(Image(), bloom, 5, 3).isNull());
    EXPECT_TRUE(extractHalation(eightBit, HalationParameters::bloom(NAN, 0.5f), 5, 3).isNull());
}

// The nodes of one glow, named by their place in the graph: near is blurred from the extract, and
// far is blurred from the eighth-size image, which is itself resampled from the quarter-size one.
struct GlowGraph {
    Image composite, near, far, eighth, quarter, extract;
};

// Walks from the composite back through its inputs, where 0 is the picture, 1 the near glow and 2
// the far glow. It needs a graph that was really built: when compositeHalation hands back its
// input, these inputs do not exist.
GlowGraph unpack(const Image& composite) {
    GlowGraph g{composite, composite.node().inputs.at(1), composite.node().inputs.at(2), {}, {}, {}};
    g.eighth = g.far.node().inputs.at(0);
    g.quarter = g.eighth.node().inputs.at(0);
    g.extract = g.near.node().inputs.at(0);
    return g;
}

TEST(HalationPasses, theCompositeBuildsTheTwoScalesAtTheirSizesAndRadii) {
    const Image input = solid({0.5f, 0.5f, 0.5f, 1}, 101, 61);
    const HalationParameters halation = HalationParameters::halation(0.5f, 0.5f);
    const Image out = compositeHalation(input, halation, 0.6f);
    ASSERT_EQ(out.node().name, "halationCompositeFragment");
    const GlowGraph g = unpack(out);
    EXPECT_TRUE(out.node().inputs.at(0).isSameImage(input));
    EXPECT_EQ(out.size(), input.size());
    // The composite asks for no format of its own, unlike the four steps checked below, which all
    // ask for half floats.
    EXPECT_EQ(out.node().format, PixelFormat::unspecified);
    // The three-channel parameters are widened to four floats with a trailing 0.
    EXPECT_EQ(out.node().params, (KernelParams{{"intensity", 0.6f},
                                               {"tailMix", Float4{0.5f, 0.25f, 0.1f, 0}},
                                               {"channelReturn", Float4{1.0f, 0.38f, 0.14f, 0}},
                                               {"gain", 2.4f}}));

    EXPECT_EQ(g.extract.node().name, "halationExtractFragment");
    EXPECT_TRUE(g.extract.node().inputs.at(0).isSameImage(input));
    EXPECT_EQ(g.extract.size(), (ImageSize{51, 31})); // 50.5 and 30.5 round up
    // These sizes come from the picture, not from the extract: 101 / 4 = 25.25 rounds to 25,
    // whereas half of 51 would round to 26. The eighth is 12.625 by 7.625, rounded to 13 by 8.
    EXPECT_EQ(g.quarter.size(), (ImageSize{25, 15}));
    EXPECT_EQ(g.eighth.size(), (ImageSize{13, 8}));
    EXPECT_EQ(g.quarter.node().name, "resample");
    EXPECT_EQ(g.eighth.node().name, "resample");
    for (const Image& step : {g.near, g.quarter, g.eighth, g.far}) EXPECT_EQ(step.node().format, PixelFormat::rgba16Float);

    // Sigmas are fractions of the picture's height, here its shorter side, giving about 0.43 and
    // 1.86 pixels.
    const float sigmaA = 0.007f * 61, sigmaB = 0.0305f * 61;
    EXPECT_EQ(g.near.node().name, "CIGaussianBlur");
    // Each radius is divided by the scale its blur runs at. Here 0.43 / 2 is about 0.21, so the
    // floor of 1 decides.
    EXPECT_FLOAT_EQ(param<float>(g.near, "inputRadius"), std::max(sigmaA / 2, 1.0f));
    // Variances of successive Gaussian blurs add, so the far radius is the root of the difference
    // of the squares: about 1.81, or 0.23 at an eighth of the size, which the floor also raises to
    // 1.
    EXPECT_FLOAT_EQ(param<float>(g.far, "inputRadius"), std::max(std::sqrt(sigmaB * sigmaB - sigmaA * sigmaA) / 8, 1.0f));

    // Large pictures get the sigma itself; equal sigmas give a far radius of 1.
    HalationParameters equal = halation;
    // 0.05 * 300 = 15 pixels, or 7.5 at half size, well clear of the floor. The difference of the
    // squares is 0, which leaves the far radius at the floor.
    equal.blurSigmas = {0.05f, 0.05f};
    const GlowGraph big = unpack(compositeHalation(solid({0, 0, 0, 1}, 400, 300), equal, 1.0f));
    EXPECT_FLOAT_EQ(param<float>(big.near, "inputRadius"), 7.5f);
    EXPECT_EQ(param<float>(big.far, "inputRadius"), 1.0f);
}

// A quarter and an eighth of one pixel would both round to 0, and an empty step would leave the
// blurs nothing to read. The pixel value of 2 lies above the knee, so the finite check covers a
// real glow.
TEST(HalationPasses, aOnePixelPictureKeepsEveryStepAtLeastOnePixel) {
    const GlowGraph g = unpack(compositeHalation(solid({2, 2, 2, 1}, 1, 1), HalationParameters::bloom(0.5f, 0.5f), 0.7f));
    for (const Image& step : {g.extract, g.near, g.quarter, g.eighth, g.far}) EXPECT_EQ(step.size(), (ImageSize{1, 1}));
    EXPECT_TRUE(std::isfinite(render(g.composite).rgba[0]));
}

// A non-finite intensity or parameter yields the input itself, not a copy or a null image, so
// callers can chain the result. A null picture stays null and an empty one is returned as it is.
TEST(HalationPasses, returnsTheInputWhenNothingUsableCanBeBuilt) {
    const Image input = solid({0.5f, 0.5f, 0.5f, 1});
    const HalationParameters halation = HalationParameters::halation(0.5f, 0.5f);
    EXPECT_TRUE(compositeHalation(input, halation, NAN).isSameImage(input));
    EXPECT_TRUE(compositeHalation(input, halation, INFINITY).isSameImage(input));
    EXPECT_TRUE(compositeHalation(input, HalationParameters::halation(NAN, 0.5f), 0.5f).isSameImage(input));
    EXPECT_TRUE(compositeHalation(Image(), halation, 0.5f).isNull());
    const Image empty = Image::fromPixels(PixelBuffer(0, 0));
    EXPECT_TRUE(compositeHalation(empty, halation, 0.5f).isSameImage(empty));
    // Absurd but finite glows still build bounded blurs.
    const Image wide = compositeHalation(input, HalationParameters::halation(1e30f, 0.5f), 0.5f);
    // Unpacking also shows that a composite was built. On this picture of 4 by 4 pixels, a near
    // radius of 2 at half size stands for a sigma of 4 pixels, the picture's whole side.
    const GlowGraph g = unpack(wide);
    EXPECT_LE(param<float>(g.near, "inputRadius"), 2.0f);
    EXPECT_LE(param<float>(g.far, "inputRadius"), 1.0f);
}

// A dark picture with one bright square in the middle.
Image spot(float brightness, int size = 64) {
    return pixels(size, size, [&](int x, int y) {
        // The strict comparisons make the square seven pixels wide, from 29 to 35 at the default
        // size. Column c + 7 in the test below is 39, four pixels outside it, so any added light
        // there comes from the glow.
        const bool inside = std::abs(x - size / 2) < 4 && std::abs(y - size / 2) < 4;
        const float v = inside ? brightness : 0.02f;
        return Float4{v, v, v, 1};
    });
}

TEST(HalationPasses, glowsSpreadRedForHalationAndNeutralForBloomAroundHighlightsOnly) {
    const int size = 64, c = size / 2;
    const PixelBuffer before = render(spot(3.0f));
    const PixelBuffer halation = render(compositeHalation(spot(3.0f), HalationParameters::halation(1.0f, 0.5f), 1.0f));
    const PixelBuffer bloom = render(compositeHalation(spot(3.0f), HalationParameters::bloom(1.0f, 0.5f), 0.7f));
    const Float4 h = pixelAt(halation, c + 7, c), b = pixelAt(bloom, c + 7, c), dark = pixelAt(before, c + 7, c);
    EXPECT_GT(h[0] - dark[0], 0.05f);
    // Halation returns 1.0 of the red but 0.14 of the blue, so a neutral highlight leaves a red
    // rim.
    EXPECT_GT(h[0] - dark[0], 2.0f * (h[2] - dark[2])); // the red tail
    EXPECT_GT(b[0] - dark[0], 0.05f);
    EXPECT_NEAR(b[0], b[2], 1e-3f); // bloom keeps the highlight's colour
    EXPECT_EQ(h[3], 1.0f);
    // The glow fades with distance.
    EXPECT_GT(pixelAt(halation, c + 5, c)[0], pixelAt(halation, c + 15, c)[0]);

    // Nothing above the knee, nothing added.
    const Image dim = solid({0.05f, 0.05f, 0.05f, 1}, 32, 32);
    const PixelBuffer dimBefore = render(dim);
    const PixelBuffer dimAfter = render(compositeHalation(dim, HalationParameters::halation(0.5f, 0.5f), 1.0f));
    for (std::size_t i = 0; i < dimAfter.rgba.size(); ++i) ASSERT_NEAR(dimAfter.rgba[i], dimBefore.rgba[i], 1e-6f);
}

TEST(HalationPasses, theCompositeGivesItsScalarFormulaBitForBitOnEveryWidth) {
    // The vector rows take two pixels at a time: odd widths reach their tails,
    // and NaN, infinite and huge glows take the range check.
    registerAdjustmentKernels();
    const KernelParams params{{"intensity", 0.8f},
                              {"tailMix", Float4{0.5f, 0.25f, 0.1f, 0}},
                              {"channelReturn", Float4{1.0f, 0.38f, 0.14f, 0}},
                              {"gain", 2.4f}};
    // Each channel has a total weight of gain * channelReturn, of which tailMix goes to the far
    // glow and the rest to the near one. Green has 0.912, split into 0.228 far and 0.684 near. The
    // near weight is written as total minus share because total * (1 - share) may round
    // differently and break the bit comparison.
    const float nearWeight[3] = {2.4f * 1.0f - 2.4f * 1.0f * 0.5f, 2.4f * 0.38f - 2.4f * 0.38f * 0.25f,
                                 2.4f * 0.14f - 2.4f * 0.14f * 0.1f};
    const float farWeight[3] = {2.4f * 1.0f * 0.5f, 2.4f * 0.38f * 0.25f, 2.4f * 0.14f * 0.1f};
    // 3.2e38 is still a finite float but lies above the 3.0e38 limit, so it tests the limit apart
    // from infinity. The -1 tests the lower end.
    const float odd[] = {std::nanf(""), std::numeric_limits<float>::infinity(), 3.2e38f, -1.0f};
    for (int width : {1, 2, 7, 16, 33}) {
        SCOPED_TRACE(width);
        const int height = 5;
        const auto glow = [&](int w, int h, float scale) {
            return pixels(w, h, [&, scale](int x, int y) {
                const float v = (x * 7 + y * 3) % 11 == 0 ? odd[(x + y) % 4] : scale * float((x * 5 + y) % 9);
                return Float4{v, 0.5f * v + 0.1f, 0.3f, 1};
            });
        };
        const Image picture = pixels(width, height, [](int x, int y) { return Float4{0.1f * x, 0.2f * y, 0.3f, 0.5f}; });
        // The glows have a half and an eighth of the picture's size, rounded up as integers: width
        // 33 gives 17 and 5, and height 5 gives 3 and 1.
        const Image near = glow((width + 1) / 2, 3, 0.3f), far = glow((width + 7) / 8, 1, 0.7f);
        const PixelBuffer out = render(applyKernel(kernel::halationComposite, {picture, near, far}, params, {width, height}));
        const PixelBuffer p = render(picture), n = render(near), f = render(far);
        // The last member is the row stride counted in floats, four to a pixel, not in bytes.
        const KernelInput nearInput{n.rgba.data(), n.width, n.height, std::size_t(n.width) * 4};
        const KernelInput farInput{f.rgba.data(), f.width, f.height, std::size_t(f.width) * 4};
        std::vector<StretchedColumn> nearColumns, farColumns;
        stretched::fillColumns(nearInput, width, 0, width, nearColumns);
        stretched::fillColumns(farInput, width, 0, width, farColumns);
        for (int y = 0; y < height; ++y) {
            std::vector<float> nearRow, farRow, unusedHalfRows; // float inputs: no rows to convert
            // The stretch is done in two steps, first blending two source rows into one for this
            // y, then sampling that row at each column. The expected values follow the same order,
            // since another order could round differently.
            const float* nr = stretched::blendRow(nearInput, height, y, nearRow, unusedHalfRows);
            const float* fr = stretched::blendRow(farInput, height, y, farRow, unusedHalfRows);
            for (int x = 0; x < width; ++x) {
                const simd::Float4 a = stretched::sampleBlended(nr, nearColumns[std::size_t(x)]);
                const simd::Float4 b = stretched::sampleBlended(fr, farColumns[std::size_t(x)]);
                const float* in = p.pixel(x, y);
                for (int c = 0; c < 4; ++c) {
                    // Alpha is taken from the picture and gets no glow.
                    float expected = in[3];
                    if (c < 3) {
                        float g = nearWeight[c] * a[c] + farWeight[c] * b[c];
                        // Comparisons with NaN are false, so this form sends NaN to 0 along with
                        // negative, infinite and huge sums. Testing for the bad values instead
                        // would let NaN through.
                        g = g > 0.0f && g < 3.0e38f ? g : 0.0f;
                        // g / (1 + g) stays below 1 for moderate glows and never exceeds it, so
                        // the light added is at most the intensity: g = 1 adds 0.4 and g = 3 adds
                        // 0.6.
                        expected = in[c] + 0.8f * g / (1.0f + g);
                    }
                    // Comparing bytes is stricter than ==, which would take 0 and -0 as equal.
                    ASSERT_EQ(std::memcmp(&out.pixel(x, y)[c], &expected, sizeof(float)), 0)
                        << x << ", " << y << " channel " << c << ": " << out.pixel(x, y)[c] << " expected " << expected;
                }
            }
        }
    }
}

TEST(HalationPasses, theExtractGivesItsScalarFormulaBitForBitOnEveryWidth) {
    // Eight pixels at a time in the vector rows: widths around that reach the
    // tails (34 halves exactly, so its columns read neighbouring pixels);
    // per-channel and luminance knees, a hard knee of zero width, and
    // non-finite pixels that must pass no light.
    registerAdjustmentKernels();
    const float odd[] = {std::nanf(""), std::numeric_limits<float>::infinity(), -2.0f, 0.5f};
    struct Knees {
        float centre, width, emphasis;
        bool scalar;
    };
    for (const Knees k : {Knees{0.575f, 0.18f, 0.0f, false}, Knees{0.5f, 0.12f, 2.0f, true}, Knees{0.6f, 0.0f, 1.0f, false}})
        for (int width : {1, 8, 9, 15, 33, 34}) {
            SCOPED_TRACE(testing::Message() << width << " wide, knee width " << k.width << (k.scalar ? ", luminance" : ""));
            // Widths 33 and 34 both give 17 columns, but only 34 is an exact halving; 33 samples
            // at fractional positions.
            const int outWidth = (width + 1) / 2, outHeight = 3;
            const Image picture = pixels(width, 6, [&](int x, int y) {
                const float v = (x * 5 + y * 3) % 13 == 0 ? odd[(x + y) % 4] : 0.13f * float((x * 7 + y * 5) % 11);
                // All three colours derive from v, so a NaN spoils the whole pixel, while an
                // infinite v gives red and blue of plus infinity and a green of minus infinity.
                return Float4{v, 1.2f - 0.4f * v, 0.3f * v + 0.4f, 1};
            });
            const KernelParams params{{"kneeCenter", k.centre},          {"kneeWidth", k.width},
                                      {"crossBlend", Float2{0.3f, 0.2f}}, {"scalarKnee", k.scalar ? 1.0f : 0.0f},
                                      {"highlightEmphasis", k.emphasis}};
            const PixelBuffer out = render(applyKernel(kernel::halationExtract, {picture}, params, {outWidth, outHeight}));
            const PixelBuffer in = render(picture);
            const KernelInput input{in.rgba.data(), in.width, in.height, std::size_t(in.width) * 4};
            std::vector<StretchedColumn> columns;
            stretched::fillColumns(input, outWidth, 0, outWidth, columns);
            // The weight rises from 0 at centre - width to 1 at centre + width, then grows with
            // the emphasis. With centre 0.5, width 0.12 and emphasis 2, a value of 0.38 gives 0,
            // 0.62 gives 1.24 and 1.0 gives 2.
            const auto knee = [&](float v) {
                return tone::smoothstep(k.centre - k.width, k.centre + k.width, v) *
                       (1.0f + k.emphasis * std::max(v - k.centre, 0.0f));
            };
            for (int y = 0; y < outHeight; ++y)
                for (int x = 0; x < outWidth; ++x) {
                    const simd::Float4 s = stretched::sample(stretched::row(input, outHeight, y), columns[std::size_t(x)]);
                    float v[3];
                    // The range check comes before the luminance. Otherwise one bad channel would
                    // spoil the shared knee and with it the two good channels.
                    for (int c = 0; c < 3; ++c) v[c] = s[c] > 0.0f && s[c] < 3.0e38f ? s[c] : 0.0f;
                    // Luminance has to be read before the next loop, which scales v in place.
                    const float luma = tone::luminance(v);
                    for (float& c : v) c *= knee(k.scalar ? luma : c);
                    // The first cross-blend value feeds green into red, the second feeds blue into
                    // red and green. Blue receives nothing, and alpha is always 1.
                    const float expected[4] = {v[0] + 0.3f * v[1] + 0.2f * v[2], v[1] + 0.2f * v[2], v[2], 1.0f};
                    ASSERT_EQ(std::memcmp(out.pixel(x, y), expected, sizeof expected), 0)
                        << x << ", " << y << ": " << out.pixel(x, y)[0] << " " << out.pixel(x, y)[1] << " "
                        << out.pixel(x, y)[2] << " expected " << expected[0] << " " << expected[1] << " " << expected[2];
                }
        }
}

TEST(HalationPasses, inputsKeptAsHalvesGiveWhatTheSameValuesAsFloatsGive) {
    // In half precision a point node's result is kept as halves for the glow
    // kernels that read it; rendered apart it is a float source. The extract
    // reads a picture twice its height on the bands that write it, or one of
    // another height as a whole, and its own result may be kept as halves; the
    // composite reads its picture and both glows.
    registerAdjustmentKernels();
    const auto context = RenderContext::create({PixelFormat::rgba16Float, 0});
    // Renders the input on its own and wraps the pixels as a new source, which cuts it off from
    // the graph that reads it. The function below leaves the node in place, so the pair gives the
    // two routes to compare.
    const auto apart = [&](const Image& image) { return Image::fromPixels(context->render(image)); };
    const auto same = [](const Image& image) { return image; };
    // 70000 is finite as a float but above 65504, the largest finite half, so it becomes infinite
    // when stored in half precision.
    const float odd[] = {std::nanf(""), std::numeric_limits<float>::infinity(), -2.0f, 70000.0f};
    const auto picture = [&](int w, int h) {
        // The exposure step makes this the result of a point node instead of a bare source, which
        // is the situation under test.
        return filters::exposure(pixels(w, h, [&](int x, int y) {
                                     const float v = (x * 5 + y * 3) % 13 == 0 ? odd[(x + y) % 4] : 0.13f * float((x * 7 + y * 5) % 11);
                                     return Float4{v, 1.2f - 0.4f * v, 0.3f * v + 0.4f, 0.75f};
                                 }),
                                 0.1f);
    };
    const KernelParams extract{{"kneeCenter", 0.5f}, {"kneeWidth", 0.2f}, {"crossBlend", Float2{0.3f, 0.2f}}};
    const KernelParams composite{{"intensity", 0.8f}, {"tailMix", Float4{0.5f, 0.25f, 0.1f, 0}}, {"gain", 2.4f},
                                 {"channelReturn", Float4{1.0f, 0.38f, 0.14f, 0}}};
    // Each case builds its graph around the wrapper it is given, and the wrapper marks which
    // images are either left in the graph or rendered beforehand.
    struct Case {
        const char* name;
        std::function<Image(const std::function<Image(const Image&)>& input)> build;
    };
    const Case cases[] = {
        {"extract on its input's bands",
         [&](const auto& input) { return applyKernel(kernel::halationExtract, {input(picture(67, 40))}, extract, {34, 20}); }},
        // Kept as halves itself for the blur, from the bands that write its input.
        {"extract read by a blur",
         [&](const auto& input) {
             // Here the wrapper goes around the extract and not its picture, so the comparison is
             // about the extract's own result as the blur reads it.
             return filters::gaussianBlur(
                 input(applyKernel(kernel::halationExtract, {picture(67, 40)}, extract, {34, 20})), 1.5f);
         }},
        // Exactly half as wide: groups of eight columns read neighbouring pixels, beside a tail.
        {"extract at exactly half the size",
         [&](const auto& input) { return applyKernel(kernel::halationExtract, {input(picture(68, 40))}, extract, {34, 20}); }},
        {"extract of another height",
         [&](const auto& input) { return applyKernel(kernel::halationExtract, {input(picture(67, 41))}, extract, {34, 20}); }},
        {"composite",
         [&](const auto& input) {
             // The glow sizes are a half and an eighth of 67 by 41, rounded up.
             return applyKernel(kernel::halationComposite,
                                {input(picture(67, 41)), input(picture(34, 21)), input(picture(9, 6))}, composite,
                                {67, 41});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PixelBuffer together = context->render(c.build(same));
        const PixelBuffer separately = context->render(c.build(apart));
        // The byte comparison reads as many bytes from both buffers as the first one holds, so
        // unequal sizes must stop the test before it.
        ASSERT_EQ(together.rgba.size(), separately.rgba.size());
        // Comparing bytes also lets matching NaNs count as equal, which a float comparison would
        // reject.
        EXPECT_EQ(std::memcmp(together.rgba.data(), separately.rgba.data(), together.rgba.size() * sizeof(float)), 0);
    }
}

} // namespace
} // namespace tw
