#include "Platform/Image/ColorCurvesFilter.h"

#include "ImageTestSupport.h"
#include "Platform/Image/ColorSpaceMath.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace tw {
namespace {

std::vector<float> tables(int n, float (*red)(float), float (*green)(float), float (*blue)(float)) {
    std::vector<float> data;
    for (int i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / (n - 1);
        data.insert(data.end(), {red(t), green(t), blue(t)});
    }
    return data;
}

float same(float t) { return t; }
float invert(float t) { return 1 - t; }
float half(float t) { return 0.5f * t; }

TEST(ColorCurvesFilter, BuildsOneNodeOrNothing) {
    const Image input = Image::fromPixels(test::chart(4, 4));
    const auto data = tables(256, same, same, same);
    const Image out = filters::colorCurves(input, data, {0, 1}, ColorSpace::itur709);
    EXPECT_EQ(out.node().name, "CIColorCurves");
    EXPECT_EQ(out.node().colorSpace, ColorSpace::itur709);
    EXPECT_EQ(std::get<Float2>(out.node().params.at("inputCurvesDomain")), (Float2{0, 1}));
    EXPECT_EQ(std::get<std::int32_t>(out.node().params.at("inputCurvesCount")), 256);

    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE(filters::colorCurves(Image(), data, {0, 1}, ColorSpace::itur709).isNull());
    EXPECT_TRUE(filters::colorCurves(input, std::vector<float>(767), {0, 1}, ColorSpace::itur709).isNull());
    EXPECT_TRUE(filters::colorCurves(input, std::vector<float>(3), {0, 1}, ColorSpace::itur709).isNull());
    EXPECT_TRUE(filters::colorCurves(input, data, {0.5f, 0.5f}, ColorSpace::itur709).isNull());
    EXPECT_TRUE(filters::colorCurves(input, data, {0, nan}, ColorSpace::itur709).isNull());
}

TEST(ColorCurvesFilter, LooksEachChannelUpInItsSpace) {
    const Image input = Image::fromPixels(test::makeBuffer(3, 1, [](int x, int) {
        const float v = color::bt709Decode(0.25f * (x + 1));
        return Float4{v, v, v, 0.5f};
    }));
    const auto context = test::exactContext();
    const PixelBuffer out =
        context->render(filters::colorCurves(input, tables(256, same, invert, half), {0, 1}, ColorSpace::itur709));
    for (int x = 0; x < 3; ++x) {
        const float e = 0.25f * (x + 1);
        test::expectPixel(out, x, 0, {color::bt709Decode(e), color::bt709Decode(1 - e), color::bt709Decode(0.5f * e), 0.5f}, 2e-4f);
    }

    // In linear light the table reads the linear values; beyond the domain the ends hold.
    const Image wide = Image::fromPixels(test::makeBuffer(2, 1, [](int x, int) {
        return x == 0 ? Float4{0.5f, -1, 2, 1} : Float4{std::numeric_limits<float>::quiet_NaN(), 0, 0, 1};
    }));
    const PixelBuffer linear =
        context->render(filters::colorCurves(wide, tables(2, invert, invert, invert), {0, 1}, ColorSpace::extendedLinearSRGB));
    test::expectPixel(linear, 0, 0, {0.5f, 1, 0, 1});
    EXPECT_EQ(linear.pixel(1, 0)[0], 1.0f);
}

// In linear light every value reads the table as written, on every path: a
// wide domain offset from 0, values at and between the entries, beyond both
// ends, infinities and NaN, on rows whose length is not a multiple of eight
// and on each channel's own table, float for float.
TEST(ColorCurvesFilter, LinearLookupReadsEveryValueOfTheTable) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    const float low = -0.5f, high = 2.5f;
    const int n = 33;
    std::vector<float> data;
    for (int i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / (n - 1);
        data.insert(data.end(), {t * t, 1 - 0.7f * t, 0.2f + std::sin(9 * t)});
    }
    const float special[] = {nan, -inf, inf, low, high, -3, 40, 0, 1, -0.0f, 1e-30f};
    const int width = 203;
    const Image ramp = Image::fromPixels(test::makeBuffer(width, 3, [&](int x, int y) {
        const int k = x + width * y;
        auto at = [&](int shift) {
            const int i = k + shift;
            return i % 7 == 0 ? special[(i / 7) % std::size(special)] : low - 0.2f + 3.4f * static_cast<float>(i % 601) / 600;
        };
        return Float4{at(0), at(200), at(401), 0.25f};
    }));
    const PixelBuffer out = test::exactContext()->render(
        filters::colorCurves(ramp, data, {low, high}, ColorSpace::extendedLinearSRGB));
    const float scale = static_cast<float>(n - 1) / (high - low);
    int mismatches = 0;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < width; ++x)
            for (int channel = 0; channel < 3; ++channel) {
                const float v = ramp.node().pixels->pixel(x, y)[channel];
                float t = (v - low) * scale;
                t = t > 0.0f ? (t < n - 1 ? t : static_cast<float>(n - 1)) : 0.0f;
                const int i = std::min(static_cast<int>(t), n - 2);
                const float* entry = data.data() + 3 * i + channel;
                const float expected = entry[0] + (t - static_cast<float>(i)) * (entry[3] - entry[0]);
                if (out.pixel(x, y)[channel] != expected && mismatches++ < 5)
                    ADD_FAILURE() << "value " << v << " channel " << channel << ": " << out.pixel(x, y)[channel]
                                  << " against " << expected;
            }
    EXPECT_EQ(mismatches, 0);
    EXPECT_EQ(out.pixel(5, 1)[3], 0.25f);
}

float sCurve(float t) { return t * t * (3 - 2 * t); }
float lift(float t) { return 0.1f + 0.8f * std::sqrt(t); }

// The kernel folds encode, table and decode into one lookup in linear light;
// it must agree with the chain itself across the domain, at the transfer's split,
// below zero, beyond the top and for NaN.
TEST(ColorCurvesFilter, FoldedLookupFollowsTheEncodedChain) {
    const ColorSpace spaces[] = {ColorSpace::itur709, ColorSpace::sRGB};
    const std::vector<float> data = tables(256, sCurve, lift, half);
    const int width = 4001;
    const Image ramp = Image::fromPixels(test::makeBuffer(width, 2, [](int x, int y) {
        const float v = y == 0 ? -0.1f + 1.3f * x / (width - 1) : 0.018f + (x - width / 2) * 1e-7f;
        return Float4{v, v, v, 1};
    }));
    const auto context = test::exactContext();
    for (ColorSpace space : spaces) {
        const auto& transfer = color::FastTransfer::forSpace(space);
        const PixelBuffer out = context->render(filters::colorCurves(ramp, data, {0, 1}, space));
        float worst = 0;
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < width; ++x)
                for (int channel = 0; channel < 3; ++channel) {
                    const float v = ramp.node().pixels->pixel(x, y)[channel];
                    const float t = std::clamp(transfer.encode(v), 0.0f, 1.0f) * 255;
                    const int i = std::min(static_cast<int>(t), 254);
                    const float* entry = data.data() + 3 * i + channel;
                    const float expected = transfer.decode(entry[0] + (t - i) * (entry[3] - entry[0]));
                    worst = std::max(worst, std::fabs(out.pixel(x, y)[channel] - expected));
                }
        EXPECT_LT(worst, 1e-5f) << static_cast<int>(space);
    }
    const Image nan = Image::fromPixels(test::makeBuffer(1, 1, [](int, int) {
        const float q = std::numeric_limits<float>::quiet_NaN();
        return Float4{q, q, q, 1};
    }));
    const PixelBuffer fromNaN = context->render(filters::colorCurves(nan, data, {0, 1}, ColorSpace::itur709));
    test::expectPixel(fromNaN, 0, 0, {0, color::bt709Decode(0.1f), 0, 1}, 1e-5f);
}

// The value of a half float's bits, for the non-negative finite ones.
float halfValue(int bits) {
    const int exponent = bits >> 10, mantissa = bits & 0x3FF;
    return exponent == 0 ? std::ldexp(static_cast<float>(mantissa), -24)
                         : std::ldexp(static_cast<float>(1024 + mantissa), exponent - 25);
}

// A render hands the kernel values rounded to halves, which it may answer from
// a table of halves: every half from 0 to 2 must give the same floats as where
// the lookup is computed (a row whose every other value is no half), and follow
// the chain as any value does; values past 2 and below 0 still follow it.
// Red and blue share a curve, green has its own; alpha, no half here, passes
// through as it is. (Smooth curves: at a steep corner the folded lookup's own
// error is larger.)
TEST(ColorCurvesFilter, FoldedLookupGivesHalvesTheirOwnValue) {
    const std::vector<float> data = tables(256, sCurve, invert, sCurve);
    const int halves = 0x4001, width = halves + 64;
    auto channelValue = [&](int x, int channel) {
        if (x >= halves) return halfValue(0x4000 + 64 * (x - halves) + channel) * (channel == 2 ? -0.25f : 1.0f);
        return halfValue(channel == 0 ? x : channel == 1 ? halves - 1 - x : (x * 7) % halves);
    };
    auto alphaOf = [](int x) { return 0.3f + 1e-7f * static_cast<float>(x % 1000); };
    const Image ramp = Image::fromPixels(test::makeBuffer(width, 2, [&](int x, int y) {
        Float4 p{channelValue(x, 0), channelValue(x, 1), channelValue(x, 2), alphaOf(x)};
        if (y == 1 && x % 2 == 1)
            for (int c = 0; c < 3; ++c) p[c] = std::nextafter(p[c], 3.0f);
        return p;
    }));
    const auto& transfer = color::FastTransfer::forSpace(ColorSpace::sRGB);
    const PixelBuffer out = test::exactContext()->render(filters::colorCurves(ramp, data, {0, 1}, ColorSpace::sRGB));
    std::size_t differing = 0;
    float worst = 0;
    for (int x = 0; x < width; ++x)
        for (int channel = 0; channel < 3; ++channel) {
            if (x % 2 == 0 && out.pixel(x, 0)[channel] != out.pixel(x, 1)[channel]) ++differing;
            const float t = std::clamp(transfer.encode(channelValue(x, channel)), 0.0f, 1.0f) * 255;
            const int i = std::min(static_cast<int>(t), 254);
            const float* entry = data.data() + 3 * i + channel;
            const float expected = transfer.decode(entry[0] + (t - i) * (entry[3] - entry[0]));
            worst = std::max(worst, std::fabs(out.pixel(x, 0)[channel] - expected));
        }
    std::size_t alphaChanged = 0;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < width; ++x)
            if (out.pixel(x, y)[3] != alphaOf(x)) ++alphaChanged;
    EXPECT_EQ(alphaChanged, 0u);
    EXPECT_EQ(differing, 0u);
    EXPECT_LT(worst, 1e-5f);
}

} // namespace
} // namespace tw
