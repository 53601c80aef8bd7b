#include "Platform/CV/GaussianBlur.h"
#include "Platform/CV/Resampling.h"
#include "Platform/CV/SymmetricConvolution.h"
#include "Platform/Image/BuiltinAdjustments.h"
#include "Platform/Image/Filters.h"
#include "Platform/Image/PixelFormatRounding.h"

#include "ImageTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

namespace tw {
namespace {

PixelBuffer impulse(int w, int h, int x, int y) {
    return test::makeBuffer(w, h, [&](int px, int py) { return Float4{px == x && py == y ? 1.0f : 0.0f, 0, 0, 1}; });
}

TEST(Neighbourhood, gaussianBlurOfAnImpulseSumsToOneAndIsSeparable) {
    // The impulse sits across band boundaries of the parallel render.
    const int w = 64, h = 300, cx = 30, cy = 150;
    const PixelBuffer out = test::exactContext()->render(filters::gaussianBlur(Image::fromPixels(impulse(w, h, cx, cy)), 3.0f));
    double sum = 0.0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) sum += out.pixel(x, y)[0];
    EXPECT_NEAR(sum, 1.0, 1e-4);
    const float centre = out.pixel(cx, cy)[0];
    EXPECT_NEAR(centre, 1.0f / (2 * 3.14159265f * 9.0f), 1e-3f);
    for (int d : {1, 4, 9})
        for (int e : {2, 7}) {
            // g(dx) g(dy) = g(dx) g(0) * g(0) g(dy) / g(0)^2
            const float expected = out.pixel(cx + d, cy)[0] * out.pixel(cx, cy + e)[0] / centre;
            EXPECT_NEAR(out.pixel(cx + d, cy + e)[0], expected, 1e-6f) << d << ", " << e;
            EXPECT_NEAR(out.pixel(cx - d, cy - e)[0], expected, 1e-6f) << d << ", " << e;
        }
    EXPECT_NEAR(out.pixel(0, 0)[3], 1.0f, 1e-6f); // clamped edges keep an opaque image opaque
}

TEST(Neighbourhood, bandedTwoPassBlurGivesExactlyTheWholeImageBlur) {
    // The render blurs rows, then columns, band by band and the columns in
    // strips (601 wide: three strips and a ragged one); a single-pixel side is
    // where OpenCV's own blur leaves a direction out.
    for (ImageSize size : {ImageSize{1, 1}, ImageSize{1, 40}, ImageSize{40, 1}, ImageSize{61, 300}, ImageSize{601, 45}})
        for (float sigma : {0.5f, 3.0f, 12.0f}) {
            SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height) + " sigma " + std::to_string(sigma));
            const PixelBuffer input = test::makeBuffer(size.width, size.height, [](int x, int y) {
                return Float4{std::sin(x * 0.7f + y * 0.3f) * 3.0f, float(x % 5), float(y % 7) - 2.0f, 0.5f};
            });
            PixelBuffer whole(size.width, size.height);
            cvops::gaussianBlur({input.rgba.data(), size.width, size.height, std::size_t(size.width) * 4},
                                {whole.rgba.data(), std::size_t(size.width) * 4, 0, 0, size.width, size.height}, sigma);
            const PixelBuffer banded = test::exactContext()->render(filters::gaussianBlur(Image::fromPixels(input), sigma));
            EXPECT_EQ(std::memcmp(banded.rgba.data(), whole.rgba.data(), whole.rgba.size() * sizeof(float)), 0);
        }
}

// The blur against the sum it stands for, in double: a Gaussian of OpenCV's
// size for the sigma (round(8 sigma + 1), made odd), normalised, over the
// source with clamped or transparent edges, on sizes narrower and shorter than
// the kernel and with rows whose floats are no multiple of the vector width.
TEST(Neighbourhood, gaussianBlurIsTheNormalisedSumOverItsEdges) {
    struct Case {
        ImageSize size;
        float sigma;
        cvops::EdgeMode edges;
    };
    const Case cases[] = {{{37, 23}, 2.0f, cvops::EdgeMode::clamp},     {{37, 23}, 2.0f, cvops::EdgeMode::transparent},
                          {{5, 61}, 4.3f, cvops::EdgeMode::clamp},      {{70, 3}, 8.6f, cvops::EdgeMode::transparent},
                          {{9, 9}, 0.6f, cvops::EdgeMode::clamp}};
    for (const Case& c : cases) {
        const int w = c.size.width, h = c.size.height;
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + " sigma " + std::to_string(c.sigma) +
                     (c.edges == cvops::EdgeMode::clamp ? " clamp" : " transparent"));
        const PixelBuffer input = test::makeBuffer(w, h, [](int x, int y) {
            return Float4{std::sin(x * 0.9f + y * 0.4f), float((x * 7 + y * 3) % 11) / 10, y < 2 ? 2.0f : -0.5f, 1};
        });
        const int radius = (static_cast<int>(std::lround(c.sigma * 8 + 1)) | 1) / 2;
        std::vector<double> weights(static_cast<std::size_t>(2 * radius + 1));
        double total = 0;
        for (int i = -radius; i <= radius; ++i)
            total += weights[static_cast<std::size_t>(i + radius)] = std::exp(-i * i / (2.0 * c.sigma * c.sigma));
        const auto at = [&](int x, int y, int channel) -> double {
            if (c.edges == cvops::EdgeMode::transparent && (x < 0 || x >= w || y < 0 || y >= h)) return 0;
            return input.pixel(std::clamp(x, 0, w - 1), std::clamp(y, 0, h - 1))[channel];
        };
        PixelBuffer out(w, h);
        cvops::gaussianBlur({input.rgba.data(), w, h, std::size_t(w) * 4}, {out.rgba.data(), std::size_t(w) * 4, 0, 0, w, h},
                            c.sigma, c.edges);
        double worst = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                for (int channel = 0; channel < 4; ++channel) {
                    double sum = 0;
                    for (int j = -radius; j <= radius; ++j)
                        for (int i = -radius; i <= radius; ++i)
                            sum += weights[static_cast<std::size_t>(i + radius)] * weights[static_cast<std::size_t>(j + radius)] *
                                   at(x + i, y + j, channel);
                    worst = std::max(worst, std::fabs(sum / (total * total) - out.pixel(x, y)[channel]));
                }
        EXPECT_LT(worst, 2e-6);
    }
}

// An image whose alpha is one value everywhere has its colour blurred alone and
// its alpha taken once; the floats must be those of the four-channel sums,
// which the same image takes once one pixel's alpha differs: every colour
// float, and every alpha out of that pixel's reach. A dark top half (a glow's
// unlit rows, whose outputs are written as +0 without their sums) must give
// the sums' floats too.
TEST(Neighbourhood, anOpaqueImageBlursToTheFloatsOfTheFourChannelSums) {
    for (ImageSize size : {ImageSize{61, 40}, ImageSize{19, 7}})
        for (float sigma : {0.8f, 3.0f, 12.0f})
            for (bool darkTop : {false, true}) {
                SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height) + " sigma " + std::to_string(sigma) +
                             (darkTop ? ", dark top half" : ""));
                const int w = size.width, h = size.height;
                const auto picture = [&](float oddAlpha) {
                    return test::makeBuffer(w, h, [=](int x, int y) {
                        const float a = x == 0 && y == 0 ? oddAlpha : 1.0f;
                        if (darkTop && y < h / 2) return Float4{0, 0, 0, a};
                        return Float4{std::sin(x * 0.7f + y * 0.3f) * 3.0f, float(x % 5) * 0.3f, float(y % 7) - 2.0f, a};
                    });
                };
                const auto blurred = [&](const PixelBuffer& input) {
                    PixelBuffer out(w, h);
                    cvops::gaussianBlur({input.rgba.data(), w, h, std::size_t(w) * 4},
                                        {out.rgba.data(), std::size_t(w) * 4, 0, 0, w, h}, sigma);
                    return out;
                };
                const PixelBuffer opaque = blurred(picture(1.0f)), mixed = blurred(picture(0.25f));
                const int reach = (static_cast<int>(std::lround(sigma * 8 + 1)) | 1) / 2;
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x)
                        for (int c = 0; c < (x > reach || y > reach ? 4 : 3); ++c)
                            ASSERT_EQ(std::memcmp(&opaque.pixel(x, y)[c], &mixed.pixel(x, y)[c], sizeof(float)), 0)
                                << x << ", " << y << " channel " << c;
            }
}

// The rows pass sums eight rows at once where they share one alpha, and a
// row alone otherwise: a band of whole rows must give, float for float, what
// the same rows give one at a time, at every width (a pair of pixels a step,
// and an odd one left), for a band of columns inside the rows, for groups
// broken by a row of another alpha, for rows left over after the groups, and
// for dark stretches (the left two thirds +0, written without their sums).
TEST(Neighbourhood, rowsPassGivesEachRowsFloatsWhetherItSumsEightRowsAtOnceOrOne) {
    const float odd[] = {std::nanf(""), std::numeric_limits<float>::infinity(), -3.0e38f, 65504.0f};
    for (int w : {2, 3, 17, 40})
        for (int h : {8, 21})
            for (float sigma : {0.8f, 6.0f})
                for (bool brokenGroup : {false, true})
                    for (bool darkLeft : {false, true}) {
                        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + " sigma " + std::to_string(sigma) +
                                     (brokenGroup ? ", row 3 of another alpha" : "") + (darkLeft ? ", dark left" : ""));
                        const PixelBuffer input = test::makeBuffer(w, h, [&](int x, int y) {
                            if (darkLeft && 3 * x < 2 * w) return Float4{0, 0, 0, brokenGroup && y == 3 ? 0.5f : 1.0f};
                            const float v = (x * 7 + y * 3) % 23 == 0 ? odd[(x + y) % 4] : std::sin(x * 0.9f + y * 1.7f) * 2.0f;
                            return Float4{v, float(x % 5) * 0.3f - 0.2f, float(y % 7) * 0.5f, brokenGroup && y == 3 ? 0.5f : 1.0f};
                        });
                        const cvops::ConstFloatImageView view{input.rgba.data(), w, h, std::size_t(w) * 4};
                        const int x0 = w > 4 ? 3 : 0, columns = w > 4 ? w - 5 : w;
                        PixelBuffer banded(w, h), single(w, h);
                        std::fill(banded.rgba.begin(), banded.rgba.end(), -7.0f); // columns outside the band stay so
                        std::fill(single.rgba.begin(), single.rgba.end(), -7.0f);
                        cvops::gaussianBlurRows(view, {banded.pixel(x0, 0), std::size_t(w) * 4, x0, 0, columns, h}, sigma);
                        for (int y = 0; y < h; ++y)
                            cvops::gaussianBlurRows(view, {single.pixel(x0, y), std::size_t(w) * 4, x0, y, columns, 1}, sigma);
                        ASSERT_EQ(std::memcmp(banded.rgba.data(), single.rgba.data(), banded.rgba.size() * sizeof(float)), 0);
                    }
}

// The two passes over their own intermediate (a row of one alpha kept as its
// colour alone) give, float for float, the plain passes' pixels, both run band
// by band: opaque pictures, a row or a pixel of another alpha, rows of a NaN
// alpha, a signalling NaN alpha with the very bits that mark a colour row
// (no sum gives it, and a copied single-pixel row must not be taken for one),
// single rows and columns, pictures too narrow for a colour row, both edge modes.
TEST(Neighbourhood, blurOverItsOwnIntermediateGivesThePlainPassesFloats) {
    std::uint32_t markBits = 0x7F8A11CEu;
    float mark;
    std::memcpy(&mark, &markBits, sizeof mark);
    enum class Alpha { opaque, oneRowDiffers, onePixelDiffers, nan, marked };
    const std::pair<int, int> sizes[] = {{1, 9}, {3, 5}, {4, 1}, {4, 21}, {5, 2}, {17, 21}, {40, 13}};
    for (const auto& [w, h] : sizes)
        for (float sigma : {0.8f, 6.0f})
            for (Alpha alpha : {Alpha::opaque, Alpha::oneRowDiffers, Alpha::onePixelDiffers, Alpha::nan, Alpha::marked})
                for (cvops::EdgeMode edges : {cvops::EdgeMode::clamp, cvops::EdgeMode::transparent}) {
                    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + " sigma " + std::to_string(sigma) +
                                 " alpha case " + std::to_string(int(alpha)) +
                                 (edges == cvops::EdgeMode::clamp ? " clamped" : " transparent"));
                    const PixelBuffer input = test::makeBuffer(w, h, [&](int x, int y) {
                        float a = alpha == Alpha::nan ? std::nanf("") : alpha == Alpha::marked ? mark : 1.0f;
                        if ((alpha == Alpha::oneRowDiffers && y == h / 2) ||
                            (alpha == Alpha::onePixelDiffers && y == h / 2 && x == w - 1))
                            a = 0.5f;
                        const float v = x % 4 == 1 && y % 3 == 0 ? 0.0f : std::sin(x * 0.9f + y * 1.7f) * 2.0f;
                        return Float4{v, float(x % 5) * 0.3f - 0.2f, float(y % 7) * 0.5f, a};
                    });
                    const cvops::ConstFloatImageView view{input.rgba.data(), w, h, std::size_t(w) * 4};
                    const std::size_t stride = std::size_t(w) * 4;
                    PixelBuffer plainRows(w, h), ownRows(w, h), plain(w, h), own(w, h);
                    // Bands as the executor cuts them: nine rows (a group of eight and a row alone) for the rows.
                    for (int y = 0; y < h; y += 9) {
                        const int rows = std::min(9, h - y);
                        cvops::gaussianBlurRows(view, {plainRows.pixel(0, y), stride, 0, y, w, rows}, sigma, edges);
                        cvops::gaussianBlurRowsForColumns(view, {ownRows.pixel(0, y), stride, 0, y, w, rows}, sigma,
                                                          edges);
                    }
                    for (int y = 0; y < h; y += 3) {
                        const int rows = std::min(3, h - y);
                        cvops::gaussianBlurColumns({plainRows.rgba.data(), w, h, stride},
                                                   {plain.pixel(0, y), stride, 0, y, w, rows}, sigma, edges);
                        cvops::gaussianBlurColumnsOfRows({ownRows.rgba.data(), w, h, stride},
                                                         {own.pixel(0, y), stride, 0, y, w, rows}, sigma, edges);
                    }
                    ASSERT_EQ(std::memcmp(plain.rgba.data(), own.rgba.data(), plain.rgba.size() * sizeof(float)), 0);
                    // The whole-image blur takes the same passes.
                    PixelBuffer whole(w, h);
                    cvops::gaussianBlur(view, {whole.rgba.data(), stride, 0, 0, w, h}, sigma, edges);
                    ASSERT_EQ(std::memcmp(plain.rgba.data(), whole.rgba.data(), plain.rgba.size() * sizeof(float)), 0);
                }
}

// Eight rows kept as halves are summed from the halves themselves: the
// floats the rows pass gives for the same halves turned into floats first,
// with NaN (a signalling one too), infinities, the largest half, subnormals
// and -0 among them, at every width, for whole rows and for a band of
// columns, and for an alpha that is one NaN everywhere (the same bits: one
// alpha); a group where one pixel's alpha differs is left to the float rows,
// unwritten.
TEST(Neighbourhood, rowGroupOfHalvesGivesTheFloatsOfTheSameHalvesAsFloatRows) {
    const std::uint16_t odd[] = {0x7E00, 0x7C00, 0xFC00, 0x7BFF, 0x0001, 0x83FF, 0x8000, 0x7D01};
    enum class Alpha { opaque, onePixelDiffers, nan };
    for (int w : {2, 3, 4, 17, 40})
        for (bool band : {false, true})
        for (float sigma : {0.8f, 6.0f})
            for (Alpha alpha : {Alpha::opaque, Alpha::onePixelDiffers, Alpha::nan})
                for (bool darkLeft : {false, true}) {
                    SCOPED_TRACE(std::to_string(w) + " wide, sigma " + std::to_string(sigma) + ", alpha case " +
                                 std::to_string(int(alpha)) + (darkLeft ? ", dark left" : "") + (band ? ", band" : ""));
                    constexpr int h = cvops::kRowGroup;
                    std::vector<float> values(std::size_t(w) * h * 4);
                    for (int y = 0; y < h; ++y)
                        for (int x = 0; x < w; ++x) {
                            float* p = values.data() + (std::size_t(y) * w + x) * 4;
                            const bool dark = darkLeft && 3 * x < 2 * w;
                            for (int c = 0; c < 3; ++c) p[c] = dark ? 0.0f : std::sin(x * 0.9f + y * 1.7f + c) * 3.0f;
                            p[3] = alpha == Alpha::nan ? std::nanf("") : 1.0f;
                        }
                    if (alpha == Alpha::onePixelDiffers) values[(std::size_t(5) * w + w - 1) * 4 + 3] = 0.5f;
                    std::vector<std::uint16_t> halves(values.size());
                    floatsToHalves(values.data(), halves.data(), values.size());
                    for (std::size_t i = 0; i < halves.size(); i += 13)
                        if (i % 4 != 3 && !(darkLeft && 3 * int(i / 4 % std::size_t(w)) < 2 * w)) halves[i] = odd[i % 8];
                    halvesToFloats(halves.data(), values.data(), values.size());
                    const int x0 = band && w > 4 ? 3 : 0, columns = band && w > 4 ? w - 5 : w;
                    PixelBuffer fromHalves(w, h), fromFloats(w, h);
                    std::fill(fromHalves.rgba.begin(), fromHalves.rgba.end(), -7.0f);
                    std::fill(fromFloats.rgba.begin(), fromFloats.rgba.end(), -7.0f);
                    const bool summed = cvops::gaussianBlurRowGroup({halves.data(), w, h, std::size_t(w) * 4},
                                                                    {fromHalves.pixel(x0, 0), std::size_t(w) * 4, x0, 0,
                                                                     columns, h},
                                                                    sigma);
                    // Only the vector path sums a group (TINTWELL_DISABLE_AVX2=1 turns it off).
                    const bool vectors = std::getenv("TINTWELL_DISABLE_AVX2") == nullptr;
                    ASSERT_EQ(summed, vectors && alpha != Alpha::onePixelDiffers);
                    if (!summed) {
                        EXPECT_TRUE(std::all_of(fromHalves.rgba.begin(), fromHalves.rgba.end(),
                                                [](float v) { return v == -7.0f; }));
                        continue;
                    }
                    cvops::gaussianBlurRowsForColumns({values.data(), w, h, std::size_t(w) * 4},
                                                      {fromFloats.pixel(x0, 0), std::size_t(w) * 4, x0, 0, columns, h},
                                                      sigma);
                    ASSERT_EQ(std::memcmp(fromHalves.rgba.data(), fromFloats.rgba.data(),
                                          fromHalves.rgba.size() * sizeof(float)),
                              0);
                }
}

// Every float of a line, whatever its length and wherever its taps start, takes
// the same unfused multiplies and adds in the same order, on the AVX2 path as
// on the portable one (TINTWELL_DISABLE_AVX2=1): bit for bit.
TEST(Neighbourhood, symmetricLineTakesTheSameSumsForEveryFloat) {
    std::vector<float> row(300);
    for (std::size_t i = 0; i < row.size(); ++i) row[i] = std::sin(float(i) * 0.37f) * (i % 3 == 0 ? 40.0f : 0.25f);
    const float weights[] = {0.31f, 0.2f, 0.09f, 0.037f, 0.011f};
    for (int radius : {1, 4})
        for (std::size_t count : {std::size_t{0}, std::size_t{7}, std::size_t{8}, std::size_t{31}, std::size_t{32},
                                  std::size_t{77}, std::size_t{200}})
            for (int start : {radius * 4, radius * 4 + 3}) {
                SCOPED_TRACE("radius " + std::to_string(radius) + " count " + std::to_string(count) + " start " +
                             std::to_string(start));
                std::vector<const float*> taps;
                for (int j = -radius; j <= radius; ++j) taps.push_back(row.data() + start + j * 4);
                std::vector<float> out(count + 1, -7.0f);
                cvops::symmetricConvolveLine({row.data() + start, 4}, weights, radius, out.data(), count);
                for (std::size_t i = 0; i < count; ++i) {
                    volatile float sum = taps[radius][i] * weights[0]; // volatile: no fused multiply-add
                    for (int j = 1; j <= radius; ++j) {
                        volatile float pair = taps[radius - j][i] + taps[radius + j][i];
                        volatile float term = pair * weights[j];
                        sum = sum + term;
                    }
                    ASSERT_EQ(out[i], sum) << "float " << i;
                }
                EXPECT_EQ(out[count], -7.0f); // nothing past the line
            }
}

// The bilinear resampler's floats, worked out as its taps are: per axis the
// triangle's weights over [ceil(c - 1), floor(c + 1)] normalised in double;
// each row's sums start at zero and add every tap in order, then each column's
// add the rows' sums whose weight is not zero. The vector rows (two outputs a
// register, sixteen floats down) must give these bit for bit: shrinking by a
// whole and an uneven factor (outputs with different counts of taps side by
// side), enlarging, and a band of columns that starts on an odd one.
TEST(Neighbourhood, bilinearResamplingGivesItsTapsSumsBitForBit) {
    struct Axis {
        std::vector<int> index;
        std::vector<float> weight;
        std::vector<int> start;
    };
    const auto axis = [](int from, int to) {
        Axis a;
        const double scale = double(to) / from;
        for (int o = 0; o < to; ++o) {
            const double centre = (o + 0.5) / scale - 0.5;
            const int first = int(std::ceil(centre - 1.0)), last = std::min(int(std::floor(centre + 1.0)), first + 2);
            double sum = 0;
            for (int j = first; j <= last; ++j) sum += std::max(0.0, 1.0 - std::abs(j - centre));
            a.start.push_back(int(a.index.size()));
            for (int j = first; j <= last; ++j) {
                a.index.push_back(std::clamp(j, 0, from - 1));
                a.weight.push_back(float(float(std::max(0.0, 1.0 - std::abs(j - centre))) / sum));
            }
        }
        a.start.push_back(int(a.index.size()));
        return a;
    };
    const float odd[] = {std::numeric_limits<float>::infinity(), 65504.0f, -3.0e38f};
    for (const auto& [from, to] : {std::pair{ImageSize{34, 20}, ImageSize{17, 10}}, std::pair{ImageSize{37, 23}, ImageSize{15, 9}},
                                   std::pair{ImageSize{9, 6}, ImageSize{20, 13}}})
        for (int x0 : {0, 3}) {
            SCOPED_TRACE(std::to_string(from.width) + "x" + std::to_string(from.height) + " to " + std::to_string(to.width) +
                         "x" + std::to_string(to.height) + " from column " + std::to_string(x0));
            const PixelBuffer input = test::makeBuffer(from.width, from.height, [&](int x, int y) {
                const float v = (x * 5 + y * 3) % 17 == 0 ? odd[(x + y) % 3] : std::sin(x * 0.8f + y * 0.3f) * 4.0f;
                return Float4{v, float(x % 4) * 0.25f, float(y) * 0.1f - 1.0f, 0.5f + float(x % 3)};
            });
            const Axis across = axis(from.width, to.width), down = axis(from.height, to.height);
            const int columns = to.width - x0;
            PixelBuffer out(columns, to.height);
            cvops::resampleBilinear({input.rgba.data(), from.width, from.height, std::size_t(from.width) * 4},
                                    {out.rgba.data(), std::size_t(columns) * 4, x0, 0, columns, to.height}, to.width,
                                    to.height);
            for (int y = 0; y < to.height; ++y)
                for (int x = 0; x < columns; ++x)
                    for (int c = 0; c < 4; ++c) {
                        const auto rowSum = [&](int sy) {
                            float sum = 0.0f;
                            for (int k = across.start[x0 + x]; k < across.start[x0 + x + 1]; ++k) {
                                const volatile float term = input.pixel(across.index[k], sy)[c] * across.weight[k];
                                sum = sum + term;
                            }
                            return sum;
                        };
                        float expected = 0.0f;
                        for (int k = down.start[y]; k < down.start[y + 1]; ++k) {
                            if (down.weight[k] == 0.0f) continue;
                            const volatile float term = rowSum(down.index[k]) * down.weight[k];
                            expected = expected + term;
                        }
                        ASSERT_EQ(std::memcmp(&out.pixel(x, y)[c], &expected, sizeof expected), 0)
                            << x << ", " << y << " channel " << c << ": " << out.pixel(x, y)[c] << " expected " << expected;
                    }
        }
}

TEST(Neighbourhood, resamplersProduceTheirSizeAndKeepFlatAndLinearImages) {
    const PixelBuffer ramp = test::makeBuffer(120, 90, [](int x, int y) { return Float4{0.4f, x / 119.0f, y / 89.0f, 1}; });
    const Image input = Image::fromPixels(ramp);
    struct Case {
        const char* name;
        Image image;
        ImageSize size;
    };
    const std::vector<Case> cases = {{"lanczos down", filters::lanczosScale(input, 0.25f), {30, 23}},
                                     {"lanczos aspect", filters::lanczosScale(input, 0.5f, 1.5f), {90, 45}},
                                     {"lanczos up", filters::lanczosScale(input, 2.0f), {240, 180}},
                                     {"bilinear", filters::resample(input, {37, 250}), {37, 250}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(c.image.size(), c.size);
        const PixelBuffer out = test::exactContext()->render(c.image);
        ASSERT_EQ(out.width, c.size.width);
        ASSERT_EQ(out.height, c.size.height);
        // Away from the clamped edges a ramp stays the ramp sampled at the mapped centre.
        for (int y = 4; y < c.size.height - 4; y += 3)
            for (int x = 4; x < c.size.width - 4; x += 3) {
                const float sx = (x + 0.5f) * 120.0f / c.size.width - 0.5f;
                const float sy = (y + 0.5f) * 90.0f / c.size.height - 0.5f;
                const float* p = out.pixel(x, y);
                ASSERT_NEAR(p[0], 0.4f, 1e-5f);
                ASSERT_NEAR(p[1], sx / 119.0f, 2e-3f) << x << ", " << y;
                ASSERT_NEAR(p[2], sy / 89.0f, 2e-3f) << x << ", " << y;
                ASSERT_NEAR(p[3], 1.0f, 1e-5f);
            }
    }
}

TEST(Neighbourhood, inputsKeptAsHalvesGiveWhatTheSameValuesAsFloatsGive) {
    // In half precision a point pass's result is kept as halves for the blur,
    // the bilinear resampling and the sharpen; rendered apart it is a float
    // source. A wide input turns its rows from halves a few at a time, the
    // last few short (one thread, so its bands are taller than that); the
    // resampling reads only the rows each band weighs.
    const auto context = RenderContext::create({PixelFormat::rgba16Float, 1});
    // An opaque picture's blur sums its rows eight at a time from the halves.
    struct Case {
        const char* name;
        int width, height;
        std::function<Image(const Image&)> kernel;
        bool opaque = false;
    };
    const Case cases[] = {
        {"blur", 4100, 67, [](const Image& in) { return filters::gaussianBlur(in, 2.5f); }},
        {"opaque blur", 203, 67, [](const Image& in) { return filters::gaussianBlur(in, 2.5f); }, true},
        {"reduced", 203, 97, [](const Image& in) { return filters::resample(in, {61, 30}); }},
        {"enlarged", 61, 30, [](const Image& in) { return filters::resample(in, {203, 97}); }},
        {"sharpened", 203, 97, [](const Image& in) { return filters::sharpenLuminance(in, 0.8f, 2.0f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PixelBuffer picture = test::chart(c.width, c.height);
        if (c.opaque)
            for (std::size_t i = 3; i < picture.rgba.size(); i += 4) picture.rgba[i] = 1.0f;
        const Image exposed = filters::exposure(Image::fromPixels(picture), 0.2f);
        const PixelBuffer together = context->render(c.kernel(exposed));
        const PixelBuffer separately = context->render(c.kernel(Image::fromPixels(context->render(exposed))));
        EXPECT_EQ(test::maxDifference(together, separately), 0.0f);
    }
}

TEST(Neighbourhood, perspectiveWarpMapsOutputPixelsToSourcePositions) {
    const PixelBuffer chart = test::chart(40, 30);
    const Image shifted = filters::perspectiveWarp(Image::fromPixels(chart), {40, 30}, {1, 0, 5, 0, 1, -3, 0, 0, 1});
    const PixelBuffer out = test::exactContext()->render(shifted);
    const float* src = chart.pixel(15, 7);
    test::expectPixel(out, 10, 10, {src[0], src[1], src[2], src[3]}, 1e-5f);
    test::expectPixel(out, 38, 1, {0, 0, 0, 0}); // outside the source
}

} // namespace
} // namespace tw
