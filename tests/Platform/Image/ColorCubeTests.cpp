/*
 * Tests the colour cube lookup on two levels. Some tests call the span kernels directly on a
 * payload and compare the portable, AVX2 and AVX-512 versions, or the pixel and block layouts,
 * with one another; others go through ColorCubeFilter and a render to check the colours, the alpha
 * and the refusal of bad tables. The cubes come from cubeOf, which samples a function over the
 * lattice, so the expected colour can be worked out from that same function. A kernel encodes the
 * input into the cube's colour space, interpolates in the table and decodes the result, and the
 * expectations follow these steps.
 */
#include "Platform/Image/BuiltinKernels.h"
#include "Platform/Image/ColorCubeFilter.h"
#include "Platform/Image/ColorCubeKernel.h"
#include "Platform/Image/ColorSpaceMath.h"
#include "Support/BlockFormChecks.h"

#include "ImageTestSupport.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

namespace tw {
namespace {

// A cube whose entry at lattice point (r, g, b) is f(r/(n-1), g/(n-1), b/(n-1)).
std::shared_ptr<const std::vector<float>> cubeOf(int n, const std::function<Float3(float, float, float)>& f) {
    auto table = std::make_shared<std::vector<float>>();
    // Red runs fastest and blue slowest, so entry (r, g, b) starts at float 4 * (r + n * g + n * n
    // * b). For n = 17, entry (1, 2, 3) is number 1 + 34 + 867 = 902 and starts at float 3608.
    // Changing the loop order would swap the channels' roles.
    for (int b = 0; b < n; ++b)
        for (int g = 0; g < n; ++g)
            for (int r = 0; r < n; ++r) {
                // The last lattice point must land on exactly 1, hence n - 1. It also means n has
                // to be at least 2, or this divides by zero.
                const Float3 v = f(float(r) / (n - 1), float(g) / (n - 1), float(b) / (n - 1));
                table->insert(table->end(), {v[0], v[1], v[2], 1.0f});
            }
    return table;
}

Float3 identity(float r, float g, float b) { return {r, g, b}; }
Float3 invert(float r, float g, float b) { return {1 - r, 1 - g, 1 - b}; }

// This is the full path through the filter and the context, unlike the tests that hand a payload
// straight to a span function.
PixelBuffer renderCube(const ColorCubeFilter& cube, const PixelBuffer& input) {
    return test::exactContext()->render(cube.apply(Image::fromPixels(input)));
}

// Every kernel variant the machine can run.
std::vector<std::pair<const char*, void (*)(const ColorCubePayload&, const float*, float*, int)>> variants() {
    // The portable kernel is in the list on every machine, so the tests looping over it never run
    // empty. The vector kernels are added after asking the CPU, because calling one without the
    // instructions would crash the test program.
    std::vector<std::pair<const char*, void (*)(const ColorCubePayload&, const float*, float*, int)>> v = {
        {"portable", colorCubeSpanPortable}};
    if (colorCubeSpanAvx2Available()) v.emplace_back("avx2", colorCubeSpanAvx2);
    if (colorCubeSpanAvx512Available()) v.emplace_back("avx512", colorCubeSpanAvx512);
    return v;
}

// Values in 0...1, some exactly on lattice points and splits of the curves.
PixelBuffer unitValues() {
    // The size is 427 pixels, which is 53 groups of eight and 3 more, so the end of a span is
    // covered too. Alpha goes from 0.5 in the first row to about 0.93 in the last, so a kernel
    // that replaced alpha by 1 would be noticed.
    return test::makeBuffer(61, 7, [](int x, int y) {
        const float u = x / 60.0f;
        return Float4{u, std::fmod(u * 3.7f + y * 0.13f, 1.0f), y == 0 ? 0.018f : std::fmod(u * 0.31f + y * 0.29f, 1.0f),
                      0.5f + y / 14.0f};
    });
}

// Interpolating a straight line gives that line back, so an identity cube changes nothing at any
// size. What remains is the encoding and decoding around the lookup, which have to cancel out
// within the tolerance.
TEST(ColorCube, identityCubeReturnsTheInputForEveryDimensionAndVariant) {
    const PixelBuffer input = unitValues();
    for (int n : {2, 17, 33}) {
        for (ColorSpace space : {ColorSpace::itur709, ColorSpace::sRGB, ColorSpace::extendedLinearSRGB}) {
            const ColorCubePayload payload{cubeOf(n, identity), n, true, space};
            for (const auto& [name, span] : variants()) {
                SCOPED_TRACE(std::string(name) + " n=" + std::to_string(n) + " space=" + std::to_string(int(space)));
                PixelBuffer out(input.width, input.height);
                span(payload, input.rgba.data(), out.rgba.data(), int(input.pixelCount()));
                EXPECT_LT(test::maxDifference(out, input), 1e-4f);
            }
        }
    }
}

TEST(ColorCube, variantsAgreeOnWideValues) {
    const PixelBuffer input = test::makeBuffer(203, 3, [](int x, int y) {
        // Red runs from -2 to 3.05, so pixels lie below, inside and above the lattice.
        const float u = x / 40.0f - 2.0f;
        return Float4{u, -u * 0.7f + y, u * u * 0.3f - 0.5f, 1.0f};
    });
    for (bool extrapolate : {true, false}) {
        // Red is squared, green mixes two inputs and blue is inverted. With a different rule for
        // each channel, a kernel that mixes up channels or picks a wrong neighbour gives visibly
        // different colours, which an identity cube could partly hide.
        const ColorCubePayload payload{cubeOf(9, [](float r, float g, float b) { return Float3{r * r, g * 0.5f + b * 0.5f, 1 - b}; }),
                                       9, extrapolate, ColorSpace::itur709};
        PixelBuffer a(input.width, input.height), b(input.width, input.height);
        colorCubeSpanPortable(payload, input.rgba.data(), a.rgba.data(), int(input.pixelCount()));
        for (const auto& [name, span] : variants()) {
            span(payload, input.rgba.data(), b.rgba.data(), int(input.pixelCount()));
            EXPECT_LT(test::maxDifference(a, b), 1e-4f) << name << " extrapolate " << extrapolate;
        }
    }
}

TEST(ColorCube, variantsAgreeOnBrightValues) {
    // Up to thousands of times diffuse white: past the octaves the vector
    // curves try first, and past their whole table.
    const PixelBuffer input = test::makeBuffer(160, 2, [](int x, int y) {
        // The values double every nine pixels, from 0.01 to about 2080 at x = 159, and green
        // reaches three times that in the first row.
        const float v = 0.01f * std::exp2(float(x) / 9.0f);
        return Float4{v, v * (y == 0 ? 3.0f : 0.5f), 1.0f / float(1 + x), 1.0f};
    });
    for (ColorSpace space : {ColorSpace::itur709, ColorSpace::sRGB}) {
        const ColorCubePayload payload{cubeOf(17, identity), 17, true, space};
        PixelBuffer a(input.width, input.height), b(input.width, input.height);
        colorCubeSpanPortable(payload, input.rgba.data(), a.rgba.data(), int(input.pixelCount()));
        for (const auto& [name, span] : variants()) {
            span(payload, input.rgba.data(), b.rgba.data(), int(input.pixelCount()));
            // The tolerance is 1e-4 up to a value of 1 and grows in proportion above it. At 2000
            // it allows 0.2, since a float's own precision gets coarser as the value grows.
            for (std::size_t i = 0; i < a.rgba.size(); ++i)
                ASSERT_NEAR(b.rgba[i], a.rgba[i], 1e-4f * std::max(1.0f, std::fabs(a.rgba[i])))
                    << name << " space " << int(space) << " value " << i << " of input " << input.rgba[i];
        }
    }
}

TEST(ColorCube, variantsAgreeOnTheLastPixelsOfASpanPastTheCurvesTables) {
    // Spans of 8n + 2 and 8n + 5 pixels: the pixels after the last group of
    // eight go through the curves on their own, in place on the decoding side.
    // Values the vector curves hand to the exact ones (past their tables both
    // ways, NaN) sit in those last pixels as well as in the groups. (Infinities
    // are left out: where a fraction is infinite, the order of the lerps
    // decides between infinity and NaN.)
    const float huge[] = {1.0e9f, 3.0e10f, 5.0e8f, -2.0e9f, NAN, 0.5f};
    for (int count : {10, 13}) {
        // The offsets 0, 1 and 3 put different entries of huge in the three channels of a pixel.
        // With 10 pixels the very last one has x = 9, which gives red -2.0e9, green NaN and blue
        // 1.0e9, so the hard values do reach the leftover pixels.
        const PixelBuffer input = test::makeBuffer(count, 1, [&](int x, int) {
            return Float4{huge[x % 6], huge[(x + 1) % 6], huge[(x + 3) % 6], 1.0f};
        });
        for (ColorSpace space : {ColorSpace::itur709, ColorSpace::sRGB}) {
            const ColorCubePayload payload{cubeOf(17, identity), 17, true, space};
            PixelBuffer a(count, 1), b(count, 1);
            colorCubeSpanPortable(payload, input.rgba.data(), a.rgba.data(), count);
            for (const auto& [name, span] : variants()) {
                span(payload, input.rgba.data(), b.rgba.data(), count);
                for (std::size_t i = 0; i < a.rgba.size(); ++i) {
                    SCOPED_TRACE(std::string(name) + " space " + std::to_string(int(space)) + " count " +
                                 std::to_string(count) + " value " + std::to_string(i));
                    // NaN fails any comparison, so it is handled apart: where the portable kernel
                    // gives NaN, the other one must too.
                    if (std::isnan(a.rgba[i])) {
                        EXPECT_TRUE(std::isnan(b.rgba[i])) << b.rgba[i];
                        continue;
                    }
                    EXPECT_NEAR(b.rgba[i], a.rgba[i], 1e-4f * std::max(1.0f, std::fabs(a.rgba[i])));
                }
            }
        }
    }
}

// The sixteen-lane kernel is the eight-lane one lane for lane: the same floats
// for every value, past the curves' tables, NaN and negative ones too, in
// every space, with and without extrapolation, over spans that end in a
// part group of sixteen and of eight.
TEST(ColorCube, theAvx512KernelGivesTheAvx2KernelsFloats) {
    if (!colorCubeSpanAvx512Available()) GTEST_SKIP() << "no AVX-512 on this machine";
    const float odd[] = {1.0e9f, -3.0e4f, NAN, 0.018f, -0.0f, 0.0f, 40.0f, 1.0f};
    // The counts are 157, 53 and 192. The first leaves 13 pixels after the groups of sixteen,
    // which is one group of eight and 5 more; the second leaves 5 and no group of eight; the third
    // leaves none.
    for (int count : {16 * 9 + 13, 16 * 3 + 5, 16 * 12}) {
        const PixelBuffer input = test::makeBuffer(count, 1, [&](int x, int) {
            const float u = float(x) / 20.0f - 1.5f;
            const float bright = 0.01f * std::exp2(float(x % 70) / 5.0f);
            // Red takes an odd value at every eleventh pixel and blue at every seventh, and the
            // rest hold ordinary numbers. Special lanes thus sit beside normal ones in a group,
            // and their handling must not disturb the neighbours.
            return Float4{x % 11 == 0 ? odd[x % 8] : u, bright, x % 7 == 0 ? odd[(x + 3) % 8] : u * u * 0.4f,
                          0.25f + float(x % 4) / 4.0f};
        });
        for (ColorSpace space : {ColorSpace::itur709, ColorSpace::sRGB, ColorSpace::extendedLinearSRGB})
            for (bool extrapolate : {true, false}) {
                const ColorCubePayload payload{
                    cubeOf(17, [](float r, float g, float b) { return Float3{r * r, g * 0.5f + b * 0.5f, 1 - b}; }), 17,
                    extrapolate, space};
                PixelBuffer a(count, 1), b(count, 1);
                colorCubeSpanAvx2(payload, input.rgba.data(), a.rgba.data(), count);
                colorCubeSpanAvx512(payload, input.rgba.data(), b.rgba.data(), count);
                SCOPED_TRACE("space " + std::to_string(int(space)) + " extrapolate " + std::to_string(extrapolate) +
                             " count " + std::to_string(count));
                for (std::size_t i = 0; i < a.rgba.size(); ++i) {
                    // NaN has many bit patterns, so for it the test asks just that both kernels
                    // give one.
                    if (std::isnan(a.rgba[i])) {
                        EXPECT_TRUE(std::isnan(b.rgba[i])) << "value " << i << ": " << b.rgba[i];
                        continue;
                    }
                    // Comparing the bits is stricter than comparing floats, because it also tells
                    // 0.0 from -0.0.
                    ASSERT_EQ(std::bit_cast<std::uint32_t>(b.rgba[i]), std::bit_cast<std::uint32_t>(a.rgba[i]))
                        << "value " << i << ": " << b.rgba[i] << " against " << a.rgba[i] << " from " << input.rgba[i];
                }
            }
    }
}

// The inversion happens on encoded values, not on linear light. Linear 0.5 encodes to about 0.706,
// inverts to 0.294 and decodes to about 0.10, whereas inverting the linear value would have left
// it at 0.5.
TEST(ColorCube, invertingCubeInvertsInTheCubesSpace) {
    const PixelBuffer input = unitValues();
    const auto cube = *ColorCubeFilter::make(17, cubeOf(17, invert));
    const PixelBuffer out = renderCube(cube, input);
    for (int y = 0; y < input.height; ++y)
        for (int x = 0; x < input.width; ++x) {
            const float* in = input.pixel(x, y);
            Float4 expected{};
            for (int c = 0; c < 3; ++c)
                expected[std::size_t(c)] = color::bt709Decode(1.0f - color::bt709Encode(in[c]));
            expected[3] = in[3];
            test::expectPixel(out, x, y, expected, 1e-4f);
        }
}

TEST(ColorCube, extrapolatesAlongTheEdgeCellsOrClamps) {
    // In BT.709 terms the cube doubles red: past the lattice the line continues
    // when extrapolating and stops at the edge value otherwise.
    const auto table = cubeOf(5, [](float r, float g, float b) { return Float3{2 * r, g, b}; });
    // The chosen numbers are encoded values, so they are decoded first; the kernel's own encoding
    // then brings them back to -0.25, 0.5 and 1.5 before the lookup.
    const PixelBuffer input = test::makeBuffer(3, 1, [](int x, int) {
        const float encoded[] = {-0.25f, 0.5f, 1.5f};
        return Float4{color::bt709Decode(encoded[x]), 0.5f, 0.5f, 1.0f};
    });
    struct Case {
        bool extrapolate;
        // The three elements belong to the three pixels of the row, not to colour channels.
        Float3 expectedEncodedRed;
    };
    // Doubling turns the inputs into -0.5, 1 and 3 when the edge cells are continued. When
    // clamped, the outer two stop at the table's end entries, 0 and 2, and the middle one is the
    // same in both cases.
    for (const Case& c : {Case{true, {-0.5f, 1.0f, 3.0f}}, Case{false, {0.0f, 1.0f, 2.0f}}}) {
        const PixelBuffer out = renderCube(*ColorCubeFilter::make(5, table, ColorSpace::itur709, c.extrapolate), input);
        for (int x = 0; x < 3; ++x)
            EXPECT_NEAR(color::bt709Encode(out.pixel(x, 0)[0]), c.expectedEncodedRed[std::size_t(x)], 1e-4f)
                << "extrapolate " << c.extrapolate << " x " << x;
    }
}

TEST(ColorCube, blockFormGivesTheRgbaKernelsFloats) {
    // Every count up to a few groups of eight (BlockFormChecks: NaN, infinities,
    // values past the lattice, alpha 0 and spread), in each curve's space and
    // linear, extrapolating and clamped, from a table that bends every channel
    // and whose alpha is not 1; then values far past both curves' tables, which
    // take the exact curves, in whole groups and in a last part block.
    auto table = std::make_shared<std::vector<float>>(*cubeOf(9, [](float r, float g, float b) {
        return Float3{r * r - 0.1f, 0.5f * g + 0.3f * b, 1.2f - b * r};
    }));
    // Index 3 of each group of four is alpha. The values vary between 0.4 and 1.0 from entry to
    // entry, so alpha really has to be interpolated.
    for (std::size_t i = 3; i < table->size(); i += 4) (*table)[i] = 0.4f + 0.1f * static_cast<float>(i % 7);
    // Infinity is in this list although the test on leftover pixels leaves it out. There,
    // different kernels are compared within a tolerance; here the block form must give the AVX2
    // kernel's own floats, so even the order of the lerps has to agree.
    const float huge[] = {1.0e9f, 3.0e10f, -2.0e9f, INFINITY, NAN, 0.5f, 5.0e3f};
    for (ColorSpace space : {ColorSpace::itur709, ColorSpace::sRGB, ColorSpace::extendedLinearSRGB}) {
        for (bool extrapolate : {true, false}) {
            const ColorCubePayload payload{table, 9, extrapolate, space};
            const std::string trace = "space " + std::to_string(int(space)) + " extrapolate " + std::to_string(extrapolate);
            EXPECT_TRUE(test::blockFormMatches(builtin::colorCube, 1, {}, &payload)) << trace;
            // The part below calls the AVX2 functions directly, so without them just the check
            // above applies.
            if (!colorCubeSpanAvx2Available()) continue;
            // The first count is two whole groups of eight, the second is the same with five
            // pixels more, so the last block is partly filled.
            for (int count : {16, 21}) {
                std::vector<float> in(static_cast<std::size_t>(count) * 4), expected(in.size()), actual(in.size());
                // Colours step through huge while alpha stays at 0.75. The first pixel gets 1.0e9,
                // 0.5 and infinity, which puts an ordinary value next to two extreme ones.
                for (std::size_t i = 0; i < in.size(); ++i) in[i] = i % 4 == 3 ? 0.75f : huge[(i * 5 + i / 4) % 7];
                std::vector<float> inBlocks(blockFloats(count)), outBlocks(blockFloats(count));
                // The same pixels take two routes: straight through the pixel kernel into
                // expected, and through blocks, the block kernel and back into actual. Both arrays
                // end up in pixel order, so they can be compared index by index.
                blocksFromPixels(in.data(), inBlocks.data(), count);
                colorCubeSpanAvx2(payload, in.data(), expected.data(), count);
                ASSERT_TRUE(colorCubeBlocksAvx2(payload, inBlocks.data(), outBlocks.data(), count));
                pixelsFromBlocks(outBlocks.data(), actual.data(), count);
                for (std::size_t i = 0; i < in.size(); ++i) {
                    if (std::isnan(expected[i]))
                        EXPECT_TRUE(std::isnan(actual[i])) << trace << " count " << count << " value " << i;
                    else
                        EXPECT_EQ(std::bit_cast<std::uint32_t>(actual[i]), std::bit_cast<std::uint32_t>(expected[i]))
                            << trace << " count " << count << " value " << i << ": " << actual[i] << " against "
                            << expected[i];
                }
            }
        }
    }
}

TEST(ColorCube, outputAlphaIsTableAlphaTimesInputAlpha) {
    auto table = std::make_shared<std::vector<float>>(*cubeOf(2, identity));
    // The table's alpha is 0.5 throughout, so interpolation cannot change it, and the output must
    // be 0.5 * 0.8 = 0.4. Taking either alpha alone would give 0.5 or 0.8.
    for (std::size_t i = 3; i < table->size(); i += 4) (*table)[i] = 0.5f;
    const PixelBuffer input = test::makeBuffer(1, 1, [](int, int) { return Float4{0.2f, 0.4f, 0.6f, 0.8f}; });
    const PixelBuffer out = renderCube(*ColorCubeFilter::make(2, table), input);
    EXPECT_NEAR(out.pixel(0, 0)[3], 0.4f, 1e-6f);
}

TEST(ColorCube, makeRefusesBadDimensionsAndTables) {
    struct Case {
        std::int64_t dimension;
        std::size_t floats;
        ColorCubeFilter::Error error;
    };
    // The rows for 1 and 130 come with tables of the right size, n * n * n * 4 floats, so nothing
    // but the dimension can be the cause. Dimension 4 needs 256 floats: one row is a single float
    // short, the other has the 108 that dimension 3 would need.
    const std::vector<Case> cases = {{1, 4, ColorCubeFilter::Error::dimensionOutOfRange},
                                     {130, 130ull * 130 * 130 * 4, ColorCubeFilter::Error::dimensionOutOfRange},
                                     {-3, 0, ColorCubeFilter::Error::dimensionOutOfRange},
                                     {4, 4 * 4 * 4 * 4 - 1, ColorCubeFilter::Error::tableSizeMismatch},
                                     {4, 3 * 3 * 3 * 4, ColorCubeFilter::Error::tableSizeMismatch}};
    for (const auto& c : cases) {
        const auto made = ColorCubeFilter::make(c.dimension, std::make_shared<std::vector<float>>(c.floats));
        ASSERT_FALSE(made.has_value()) << c.dimension;
        EXPECT_EQ(made.error(), c.error) << c.dimension;
    }
    // A missing table is reported as a wrong size, while 2 itself is a valid dimension.
    EXPECT_EQ(ColorCubeFilter::make(2, nullptr).error(), ColorCubeFilter::Error::tableSizeMismatch);
    // The largest accepted dimension is 129, next to the refused 130 above. Its table holds
    // 8586756 floats, about 34 MB. The last two checks fix the defaults the shorter calls in this
    // test program rely on: extrapolation on, and BT.709 as the cube's space.
    const auto made = ColorCubeFilter::make(129, std::make_shared<std::vector<float>>(129ull * 129 * 129 * 4));
    ASSERT_TRUE(made.has_value());
    EXPECT_EQ(made->dimension(), 129);
    EXPECT_TRUE(made->extrapolates());
    EXPECT_EQ(made->colorSpace(), ColorSpace::itur709);
}

} // namespace
} // namespace tw
