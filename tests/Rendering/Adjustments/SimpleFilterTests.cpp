/*
 * Tests four single-input filters on three levels: the graph node they build, the pixels that node
 * renders to, and the AVX2 row functions called directly. A filter is configured through public
 * fields, given an input image and asked for its output, which stays a graph node until render()
 * turns it into floats. The graph tests share one table of configured filters and expected
 * parameters. The pixel tests use small synthetic pictures whose results follow from the formulas
 * restated in the vector test, so a change to a falloff or a gain has to be made there as well.
 */
#include "Rendering/Adjustments/MTIHighlightAdjustFilter.h"
#include "Rendering/Adjustments/MTIHighlightExtractionFilter.h"
#include "Rendering/Adjustments/MTIVignetteFilter.h"
#include "Rendering/Adjustments/TVFilter.h"

#include "AdjustmentTestSupport.h"
#include "Platform/Image/CpuFeatures.h"
#include "Platform/Image/ToneMath.h"
#include "Rendering/Adjustments/AdjustmentKernelsAvx2.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace tw {
namespace {

using namespace adjustments_test;

// One row of the table: the kernel name expected on the node, a factory that returns a freshly
// configured filter, and the exact parameters the node must carry. A factory rather than an
// instance lets the test check the filter before it has an input.
struct FilterCase {
    const char* kernel;
    std::function<std::unique_ptr<UnaryImageRenderingFilter>()> make; // as the stages configure them
    KernelParams params;
};

// The expected floats use the same literals as the factories because the parameters are compared
// for equality, not within a tolerance. Extraction is left unconfigured, so its row also pins the
// defaults 0.55 and 0.3.
std::vector<FilterCase> filterCases() {
    return {
        {"HighlightAdjustFragment",
         [] {
             auto f = std::make_unique<MTIHighlightAdjustFilter>();
             f->amount = -0.4f;
             return f;
         },
         {{"amount", -0.4f}}},
        {"HighlightExtractionFragment", [] { return std::make_unique<MTIHighlightExtractionFilter>(); },
         {{"threshold", 0.55f}, {"softness", 0.3f}}},
        {"VignetteFragment", // radius never set
         [] {
             // With radius left alone, the expected pair {0.7, 0.5} pins the default radius of 0.5
             // and the packing order, amount first and radius second.
             auto f = std::make_unique<MTIVignetteFilter>();
             f->amount = 0.7f;
             return f;
         },
         {{"params", Float2{0.7f, 0.5f}}}},
        {"TVFragment",
         [] {
             auto f = std::make_unique<TVFilter>();
             f->intensity = 3.0f;
             return f;
         },
         {{"intensity", 3.0f}}},
    };
}

TEST(SimpleFilters, buildTheirKernelAtTheInputSizeWithTheirParameters) {
    // Width and height differ so that a node built with the two swapped would fail the size check.
    const Image input = solid({0.5f, 0.4f, 0.3f, 1}, 7, 5);
    for (const FilterCase& c : filterCases()) {
        SCOPED_TRACE(c.kernel);
        auto filter = c.make();
        EXPECT_TRUE(filter->outputImage().isNull()); // no input
        filter->inputImage = input;
        const Image out = filter->outputImage();
        ASSERT_FALSE(out.isNull());
        EXPECT_EQ(out.node().kind, NodeKind::kernel);
        EXPECT_EQ(out.node().name, c.kernel);
        EXPECT_EQ(out.node().params, c.params);
        EXPECT_EQ(out.size(), input.size());
        EXPECT_EQ(out.node().format, PixelFormat::unspecified);
        ASSERT_EQ(out.node().inputs.size(), 1u);
        // The node must refer to the caller's image itself, so no intermediate pass may come
        // between the filter and its input.
        EXPECT_TRUE(out.node().inputs[0].isSameImage(input));
        filter->outputPixelFormat = PixelFormat::rgba16Float;
        EXPECT_EQ(filter->outputImage().node().format, PixelFormat::rgba16Float);
        render(out); // every kernel is registered and runs
    }
}

// A NaN or infinite parameter makes the filter hand back the very image it was given, with no
// kernel node added. This keeps one bad value from spreading NaN through the picture.
TEST(SimpleFilters, aParameterThatIsNotFiniteLeavesTheInputInPlace) {
    const Image input = solid({0.5f, 0.4f, 0.3f, 1});
    MTIHighlightAdjustFilter highlight;
    highlight.amount = NAN;
    MTIHighlightExtractionFilter extraction;
    extraction.softness = INFINITY;
    MTIVignetteFilter vignette;
    // The amount is finite and not zero, so the radius alone has to cause the fallback.
    vignette.amount = 0.5f;
    vignette.radius = NAN;
    TVFilter tv;
    tv.intensity = -INFINITY;
    UnaryImageRenderingFilter* filters[] = {&highlight, &extraction, &vignette, &tv};
    for (UnaryImageRenderingFilter* filter : filters) {
        filter->inputImage = input;
        EXPECT_TRUE(filter->outputImage().isSameImage(input)) << filter->fragmentFunctionName();
    }
}

// A flat grey picture.
Image grey(float v, int w = 40, int h = 30) { return solid({v, v, v, 1}, w, h); }

TEST(SimpleFilters, positiveVignetteDarkensTheCornersAndLeavesTheCentre) {
    const int w = 40, h = 30;
    struct Case {
        float amount, radius;
        bool darker;
    };
    // The third case has a negative amount, which lightens instead: a corner at full falloff goes
    // from 0.5 to 0.5 + (1 - 0.5) * 0.5 = 0.75, clear of the 0.6 bound below. The second has
    // radius 0, where the falloff starts right at the centre, yet the centre pixel must still stay
    // within 0.01.
    for (const Case c : {Case{1.0f, 0.5f, true}, Case{0.3f, 0.0f, true}, Case{-1.0f, 0.5f, false}}) {
        SCOPED_TRACE(::testing::Message() << "amount " << c.amount << " radius " << c.radius);
        MTIVignetteFilter vignette;
        vignette.amount = c.amount;
        vignette.radius = c.radius;
        vignette.inputImage = grey(0.5f, w, h);
        const PixelBuffer out = render(vignette.outputImage());
        EXPECT_NEAR(pixelAt(out, w / 2, h / 2)[0], 0.5f, 0.01f);
        for (const auto& [x, y] : {std::pair{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}}) {
            const float corner = pixelAt(out, x, y)[0];
            if (c.darker) {
                // The bound scales with the amount so that the weak case can pass too: at 0.3 the
                // corner must fall below 0.485, and full falloff gives 0.5 * 2^-0.6, about 0.33.
                EXPECT_LT(corner, 0.5f - 0.05f * c.amount);
            } else {
                EXPECT_GT(corner, 0.6f);
            }
            EXPECT_EQ(pixelAt(out, x, y)[3], 1.0f);
        }
    }
    // At full strength the corners lose about two stops.
    MTIVignetteFilter full;
    // The radius stays at its default 0.5, so the falloff ends at 0.875 of the half diagonal. The
    // corner pixel's centre lies at about 0.97, past that end, so its gain is 2^-2 and 0.5 becomes
    // 0.125.
    full.amount = 1.0f;
    full.inputImage = grey(0.5f, w, h);
    EXPECT_NEAR(pixelAt(render(full.outputImage()), 0, 0)[0], 0.125f, 0.01f);
    // A wider radius keeps more of the picture clear.
    auto midway = [&](float radius) {
        MTIVignetteFilter f;
        f.amount = 1.0f;
        f.radius = radius;
        f.inputImage = grey(0.5f, w, h);
        // This pixel lies almost exactly half way out, at 0.5 of the half diagonal. Radius 0.1
        // starts its falloff at 0.075 and darkens it; radius 0.9 starts at 0.675 and leaves it
        // alone.
        return pixelAt(render(f.outputImage()), w / 2 + 12, h / 2)[0];
    };
    EXPECT_LT(midway(0.1f), midway(0.9f));
}

// Pixels a darkening vignette's falloff has not reached, and pixels of
// luminance up to a quarter under the highlight adjustment, keep their floats
// bit for bit: their gain is exactly 1 (the vector path does not compute it
// there), while the pixels just past those edges do change. The picture mixes
// both kinds within groups of eight, in odd-width rows.
TEST(SimpleFilters, pixelsBeforeTheVignetteAndHighlightEdgesKeepTheirFloats) {
    // 203 is 25 groups of eight and three left over, so each row also ends in a tail that does not
    // fill a vector.
    const int w = 203, h = 61;
    // Multiples of 1/1024, which half floats hold exactly: an unchanged pixel
    // renders to its own floats.
    PixelBuffer in(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The remainder runs from 0 to 22, so v takes 23 levels from 100 to 716. Luminance
            // comes to about (v - 25) / 1024, which puts the seven levels up to 268 under a
            // quarter and the fourteen from 352 up above 0.3. The two between them, 296 and 324,
            // fall in the gap the highlight loop does not check.
            const int v = 100 + (x * 7 + y * 3) % 23 * 28;
            float* p = in.pixel(x, y);
            p[0] = v / 1024.0f, p[1] = (v - 40) / 1024.0f, p[2] = (v + 50) / 1024.0f;
            p[3] = 0.25f + 0.5f * static_cast<float>(x % 3);
        }
    const Image input = Image::fromPixels(in);

    MTIVignetteFilter vignette;
    vignette.amount = 0.8f;
    vignette.radius = 0.6f;
    vignette.inputImage = input;
    const PixelBuffer vignetted = render(vignette.outputImage());
    // The falloff begins at 0.75 * radius, here 0.45, measured in half diagonals from the centre
    // of the picture. The distances below use pixel centres, hence the added 0.5.
    const double inner = 0.75 * 0.6, halfDiagonal = std::hypot(w / 2.0, h / 2.0);
    int clear = 0, reached = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double d = std::hypot(x + 0.5 - w / 2.0, y + 0.5 - h / 2.0) / halfDiagonal;
            const bool same = std::equal(in.pixel(x, y), in.pixel(x, y) + 4, vignetted.pixel(x, y));
            // The 1e-4 margin keeps out pixels so close to the edge that float and double rounding
            // could place them on different sides.
            if (d < inner - 1e-4) {
                ++clear;
                ASSERT_TRUE(same) << x << ", " << y;
            } else if (d > inner + 0.05) {
                ++reached;
                ASSERT_LT(vignetted.pixel(x, y)[0], in.pixel(x, y)[0]) << x << ", " << y;
            }
        }
    // Without these counts the loop would also pass if the picture had no pixels of one kind. At
    // least a tenth of the picture must fall on each side.
    EXPECT_GT(clear, w * h / 10);
    EXPECT_GT(reached, w * h / 10);

    MTIHighlightAdjustFilter highlight;
    highlight.amount = 0.7f;
    highlight.inputImage = input;
    const PixelBuffer lifted = render(highlight.outputImage());
    int dark = 0, bright = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float* p = in.pixel(x, y);
            const double l = 0.2126 * p[0] + 0.7152 * p[1] + 0.0722 * p[2];
            const bool same = std::equal(p, p + 4, lifted.pixel(x, y));
            // The highlight weight is smoothstep(0.5, 1, sqrt(l)), which is zero up to l = 0.25
            // because sqrt(0.25) = 0.5. Pixels between the two bounds are skipped, as their gain
            // is barely above 1.
            if (l < 0.25 - 1e-4) {
                ++dark;
                ASSERT_TRUE(same) << x << ", " << y;
            } else if (l > 0.3) {
                ++bright;
                ASSERT_GT(lifted.pixel(x, y)[0], p[0]) << x << ", " << y;
            }
        }
    EXPECT_GT(dark, w * h / 10);
    EXPECT_GT(bright, w * h / 10);
}

// The vector rows of the vignette and the highlight adjustment against their
// formulas, pixel by pixel: a span of every pixel's own colour (so a gain
// given to its neighbour shows) across the vignette's clear edge and the
// highlight's quarter, groups of eight and a tail, into another buffer and
// in place.
TEST(SimpleFilters, vectorVignetteAndHighlightFollowTheirFormulas) {
    if (!cpuHasAvx2Fma()) GTEST_SKIP() << "no AVX2 on this CPU";
    // 61 pixels make seven groups of eight and a tail of five. The span starts at x = 3, so it
    // ends at x = 63, the last column of the 64-wide picture.
    constexpr int kCount = 61, kX = 3, kY = 5;
    const ImageSize size{64, 24};
    std::vector<float> in;
    for (int i = 0; i < kCount; ++i) {
        // 61 is prime, so i * 29 modulo 61 visits each value from 0 to 60 once and no two pixels
        // share a u. Every third pixel is scaled by 0.3, which keeps its luminance under a quarter
        // (at most about 0.2), while the others stay above 0.3. A group of eight therefore mixes
        // both sides of the highlight edge.
        const float u = static_cast<float>((i * 29) % kCount) / (kCount - 1), level = i % 3 == 0 ? 0.3f : 1.0f;
        in.insert(in.end(), {level * (0.1f + 0.9f * u), level * (0.05f + 0.8f * (1 - u)), level * (0.3f + 0.5f * u * u),
                             0.5f + 0.5f * u});
    }
    struct Case {
        const char* name;
        float amount;
        bool vignette;
    };
    // With radius 0.5 the falloff runs from 0.375 to 0.375 + 0.25 + 0.25 = 0.875. A larger radius
    // moves the start outwards and shortens the ramp.
    const float radius = 0.5f, inner = 0.75f * radius, outer = inner + 0.25f + 0.5f * (1.0f - radius);
    const float cx = 0.5f * size.width, cy = 0.5f * size.height, invHalfDiagonal = 1.0f / std::hypot(cx, cy);
    // The scalar reference reads from in, which is never written, so it holds for the in-place
    // runs too. Alpha passes through unchanged in all cases.
    auto expected = [&](const Case& c, int i, int channel) {
        const float* p = in.data() + 4 * i;
        if (channel == 3) return p[3];
        if (!c.vignette) {
            const float l = tone::luminance(p);
            const float weight = l > 0.25f ? tone::smoothstep(0.5f, 1.0f, std::sqrt(l)) : 0.0f;
            return p[channel] * (weight > 0.0f ? tone::fastExp2(c.amount * weight) : 1.0f);
        }
        const float dx = (static_cast<float>(kX + i) + 0.5f - cx) * invHalfDiagonal;
        const float dy = (static_cast<float>(kY) + 0.5f - cy) * invHalfDiagonal;
        const float w = tone::smoothstep(inner, outer, std::sqrt(dx * dx + dy * dy));
        if (c.amount >= 0.0f) return p[channel] * tone::fastExp2(-2.0f * c.amount * w);
        // Lightening moves a channel at most half way towards 1 and leaves channels already at 1
        // or above as they are, since the mix would pull them down.
        return p[channel] < 1.0f ? p[channel] + (1.0f - p[channel]) * -0.5f * c.amount * w : p[channel];
    };
    for (const Case& c : {Case{"darkening vignette", 0.8f, true}, Case{"lightening vignette", -0.6f, true},
                          Case{"highlights up", 0.7f, false}, Case{"highlights down", -0.9f, false}}) {
        for (bool inPlace : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.name << (inPlace ? ", in place" : ""));
            // The separate buffer starts as zeros, so a pixel the row function fails to write
            // shows up as a mismatch. In place, source and destination are the same memory, which
            // fails if a group is stored before its values have been read.
            std::vector<float> out = inPlace ? in : std::vector<float>(in.size());
            const float* from = inPlace ? out.data() : in.data();
            if (c.vignette)
                adjustments_avx2::vignette({c.amount, inner, 1.0f / (outer - inner), cx, cy, invHalfDiagonal}, from,
                                           out.data(), kCount, kX, kY);
            else
                adjustments_avx2::highlightAdjust(c.amount, from, out.data(), kCount);
            int changed = 0;
            for (int i = 0; i < kCount; ++i)
                for (int channel = 0; channel < 4; ++channel) {
                    const float want = expected(c, i, channel), got = out[4 * static_cast<std::size_t>(i) + channel];
                    // The tolerance is absolute up to 1 and relative above it, because lifted
                    // highlights can exceed 1.
                    ASSERT_NEAR(got, want, 1e-5f * std::max(1.0f, std::fabs(want))) << "pixel " << i << ", channel " << channel;
                    changed += got != in[4 * static_cast<std::size_t>(i) + channel];
                }
            EXPECT_GT(changed, kCount / 4);
            EXPECT_LT(changed, 3 * kCount); // some pixels before each edge keep their floats
        }
    }
}

TEST(SimpleFilters, highlightFiltersActOnTheBrightTonesOnly) {
    MTIHighlightAdjustFilter up, down;
    up.amount = 1.0f;
    down.amount = -1.0f;
    MTIHighlightExtractionFilter extract;
    const Image dark = grey(0.05f), light = grey(0.9f), hdr = grey(2.0f);
    // Setting the input again on each call lets one configured filter serve several pictures.
    const auto after = [](UnaryImageRenderingFilter& f, const Image& in) {
        f.inputImage = in;
        return pixelAt(render(f.outputImage()), 1, 1)[0];
    };
    EXPECT_FLOAT_EQ(after(up, dark), 0.05f);
    EXPECT_FLOAT_EQ(after(down, dark), 0.05f);
    // At 0.9 the weight is smoothstep(0.5, 1, 0.949), about 0.97, so a full amount multiplies by
    // nearly 2 and gives about 1.76. The same weight downwards gives about 0.46.
    EXPECT_GT(after(up, light), 1.5f);
    EXPECT_LT(after(down, light), 0.55f);
    EXPECT_NEAR(after(down, hdr), 1.0f, 1e-4f); // a full stop down above white
    EXPECT_EQ(after(extract, dark), 0.0f);
    EXPECT_FLOAT_EQ(after(extract, light), 0.9f);
}

TEST(SimpleFilters, theTvLookIsTheIdentityAtZeroAndSplitsColoursAtAnEdge) {
    const int w = 64, h = 40;
    const Image edge = pixels(w, h, [&](int x, int) { return x < w / 2 ? Float4{0, 0, 0, 1} : Float4{1, 1, 1, 1}; });
    TVFilter tv;
    tv.inputImage = edge;
    tv.intensity = 0.0f;
    // The reference is the input rendered through the same context, not the source floats, so any
    // rounding on output affects both sides equally and exact equality can be asked for.
    const PixelBuffer original = render(edge);
    const PixelBuffer still = render(tv.outputImage());
    for (std::size_t i = 0; i < still.rgba.size(); ++i) ASSERT_EQ(still.rgba[i], original.rgba[i]);

    tv.intensity = 10.0f;
    const PixelBuffer glitched = render(tv.outputImage());
    // Red is read from the right and blue from the left, so just left of the
    // edge a row that is not torn shows red without blue.
    int coloured = 0;
    for (int y = 0; y < h; ++y) {
        // Column 31 is the last black one, so any red found here was carried over from the white
        // half. More than half of the rows must show it, which leaves room for torn rows that are
        // shifted some other way.
        const Float4 p = pixelAt(glitched, w / 2 - 1, y);
        if (p[0] > 0.05f && p[2] < 0.01f) ++coloured;
    }
    EXPECT_GT(coloured, h / 2);
    EXPECT_EQ(render(tv.outputImage()).rgba, glitched.rgba); // the same tears every time
}

} // namespace
} // namespace tw
