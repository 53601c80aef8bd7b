#include "Platform/Image/BuiltinAdjustments.h"
#include "Platform/Image/ColorCubeFilter.h"
#include "Platform/Image/Filters.h"
#include "Platform/Image/HalfPixelRows.h"
#include "Platform/Image/KernelParamAccess.h"
#include "Platform/Image/KernelRegistry.h"
#include "Platform/Image/KernelSampling.h"
#include "Platform/Image/PixelFormatRounding.h"
#include "Platform/Image/ThreadPool.h"

#include "ImageTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace tw {
namespace {

using test::expectPixel;

Image chartImage(int w, int h) { return Image::fromPixels(test::chart(w, h)); }

TEST(PointFilters, exposureColorMatrixAndSourceOverMaths) {
    const PixelBuffer px = test::makeBuffer(2, 1, [](int x, int) {
        return x == 0 ? Float4{0.2f, 0.4f, -0.1f, 0.5f} : Float4{1.0f, 0.0f, 0.5f, 1.0f};
    });
    const Image in = Image::fromPixels(px);
    auto render = [](const Image& image) { return test::exactContext()->render(image); };

    expectPixel(render(filters::exposure(in, 1.0f)), 0, 0, {0.4f, 0.8f, -0.2f, 0.5f});
    expectPixel(render(filters::exposure(in, -2.0f)), 1, 0, {0.25f, 0.0f, 0.125f, 1.0f});

    const PixelBuffer matrix = render(filters::colorMatrix(in, {0, 1, 0, 0}, {1, 0, 0, 0}, {0.5f, 0.5f, 0, 0},
                                                           {0, 0, 0, 2}, {0.1f, 0, 0, -0.5f}));
    expectPixel(matrix, 0, 0, {0.5f, 0.2f, 0.3f, 0.5f});

    // Foreground pixel 0 (alpha 0.5) over background pixel 1 (opaque), and a half-transparent background.
    const Image fg = Image::fromPixels(test::makeBuffer(1, 1, [](int, int) { return Float4{0.2f, 0.4f, 0.6f, 0.5f}; }));
    const Image opaque = Image::fromPixels(test::makeBuffer(1, 1, [](int, int) { return Float4{1.0f, 0.0f, 0.5f, 1.0f}; }));
    expectPixel(render(filters::sourceOver(fg, opaque)), 0, 0, {0.6f, 0.2f, 0.55f, 1.0f});
    const Image half = Image::fromPixels(test::makeBuffer(1, 1, [](int, int) { return Float4{1.0f, 0.0f, 0.0f, 0.5f}; }));
    // a = 0.5 + 0.5 * 0.5 = 0.75; rgb = (0.5 * fg + 0.25 * bg) / 0.75
    expectPixel(render(filters::sourceOver(fg, half)), 0, 0, {0.4667f, 0.2667f, 0.4f, 0.75f}, 1e-4f);
}

TEST(PointFilters, smallerInputsReadTransparentBlackOutsideTheirExtent) {
    const Image small = Image::fromPixels(test::makeBuffer(2, 1, [](int, int) { return Float4{1, 0, 0, 1}; }));
    const Image large = Image::fromPixels(test::makeBuffer(3, 2, [](int, int) { return Float4{0, 0, 1, 1}; }));
    const PixelBuffer out = test::exactContext()->render(filters::sourceOver(small, large));
    expectPixel(out, 1, 0, {1, 0, 0, 1});
    expectPixel(out, 2, 0, {0, 0, 1, 1});
    expectPixel(out, 0, 1, {0, 0, 1, 1});
    const PixelBuffer under = test::exactContext()->render(filters::sourceOver(large, small));
    expectPixel(under, 2, 1, {0, 0, 1, 1});
}

// The look stage: cube in BT.709, faded by an alpha-only matrix, over the input.
Image lookStage(const Image& input, float intensity) {
    static const auto cube = [] {
        auto table = std::make_shared<std::vector<float>>();
        const int n = 9;
        for (int b = 0; b < n; ++b)
            for (int g = 0; g < n; ++g)
                for (int r = 0; r < n; ++r)
                    table->insert(table->end(), {float(g) / (n - 1), float(b * b) / ((n - 1) * (n - 1)), float(r) / (n - 1), 1});
        return *ColorCubeFilter::make(n, table);
    }();
    const Image inputs[] = {input};
    return coreImageStep(inputs, input.size(), PixelFormat::unspecified, ColorSpace::itur709,
                         AlphaType::nonPremultiplied, [&](std::span<const Image> in) -> std::optional<Image> {
                             const Image faded = filters::colorMatrix(cube.apply(in[0], ColorSpace::itur709), {1, 0, 0, 0},
                                                                      {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, intensity},
                                                                      {0, 0, 0, 0});
                             return filters::sourceOver(faded, in[0]);
                         });
}

TEST(Executor, fusedChainMatchesRenderingEachNodeSeparately) {
    const Image input = chartImage(1100, 5); // wider than one span
    const Image step = lookStage(input, 0.6f);
    for (PixelFormat working : {PixelFormat::rgba32Float, PixelFormat::rgba16Float}) {
        auto context = RenderContext::create({working, 0});
        const Image over = step.node().inputs[0];
        const Image faded = over.node().inputs[0];
        const Image looked = faded.node().inputs[0];
        // Re-root each stage on the rendered pixels of the one before.
        const Image lookedAlone = Image::fromPixels(context->render(looked));
        const Image fadedAlone = Image::fromPixels(context->render(filters::colorMatrix(
            lookedAlone, {1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 0.6f}, {0, 0, 0, 0})));
        const PixelBuffer stepwise = context->render(filters::sourceOver(fadedAlone, input));
        EXPECT_EQ(test::maxDifference(context->render(step), stepwise), 0.0f) << int(working);
    }
}

TEST(Executor, anOutputTooLargeForTheCachesGetsTheSamePixels) {
    // 1283 x 900 pixels are 18 MB: the pass writes them with streaming stores,
    // rounding on the way (odd rows start off the stores' alignment). Every node
    // is a point node, so bands of rows rendered apart (2 MB each, written as
    // usual) are the reference.
    const PixelBuffer pixels = test::chart(1283, 900);
    for (PixelFormat working : {PixelFormat::rgba32Float, PixelFormat::rgba16Float}) {
        const auto context = RenderContext::create({working, 0});
        const PixelBuffer whole = context->render(lookStage(Image::fromPixels(pixels), 0.6f));
        for (int first : {0, 437, 800}) {
            SCOPED_TRACE(testing::Message() << int(working) << ", rows from " << first);
            PixelBuffer band(pixels.width, 100);
            std::copy_n(pixels.pixel(0, first), band.rgba.size(), band.rgba.begin());
            const PixelBuffer expected = context->render(lookStage(Image::fromPixels(std::move(band)), 0.6f));
            ASSERT_TRUE(std::equal(expected.rgba.begin(), expected.rgba.end(), whole.pixel(0, first)));
        }
    }
}

// Nodes of one pass share scratch spans: a value read again several nodes
// later keeps its span until then, while the values between reuse theirs.
TEST(Executor, fusedValueReadLaterKeepsItsSpanUntilItsLastReader) {
    const Image input = chartImage(1100, 3);
    auto context = RenderContext::create({PixelFormat::rgba16Float, 0});
    const Image early = filters::colorMatrix(input, {0, 0, 0.5f, 0}, {0, 1, 0, 0}, {1, 0, 0, 0}, {0, 0, 0, 0.5f},
                                             {0.1f, 0, 0, 0});
    const Image chain = filters::exposure(filters::exposure(filters::exposure(early, 0.5f), -0.25f), 1.0f);
    const PixelBuffer fused = context->render(filters::sourceOver(chain, early));
    const Image earlyAlone = Image::fromPixels(context->render(early));
    const Image chainAlone = Image::fromPixels(context->render(
        filters::exposure(filters::exposure(filters::exposure(earlyAlone, 0.5f), -0.25f), 1.0f)));
    EXPECT_EQ(test::maxDifference(fused, context->render(filters::sourceOver(chainAlone, earlyAlone))), 0.0f);
}

TEST(Executor, workingFormatRoundsEveryNodeToHalfPrecision) {
    const PixelBuffer thirds = test::makeBuffer(4, 4, [](int x, int y) { return Float4{1 / 3.0f, x * 0.1f, y * 0.7f, 1}; });
    const Image exposed = filters::exposure(Image::fromPixels(thirds), 0.0f);
    PixelBuffer expected = thirds;
    roundToHalf(expected.rgba.data(), expected.rgba.size());
    EXPECT_EQ(test::maxDifference(RenderContext::create()->render(exposed), expected), 0.0f);
    EXPECT_EQ(test::maxDifference(test::exactContext()->render(exposed), thirds), 0.0f);
    // A declared format wins over the working format.
    const Image eightBit = coreImageStep(std::vector<Image>{exposed}, {4, 4}, PixelFormat::rgba8Unorm,
                                         ColorSpace::extendedLinearSRGB, AlphaType::nonPremultiplied,
                                         [](std::span<const Image> in) { return std::optional<Image>(in[0]); });
    expectPixel(test::exactContext()->render(eightBit), 0, 0, {85 / 255.0f, 0, 0, 1});
}

TEST(Executor, parallelRenderIsDeterministicAcrossThreadCounts) {
    const Image graph = filters::gaussianBlur(lookStage(chartImage(517, 301), 0.8f), 1.5f);
    const PixelBuffer single = test::exactContext(1)->render(graph);
    for (int threads : {0, 3}) EXPECT_EQ(test::maxDifference(test::exactContext(threads)->render(graph), single), 0.0f);
}

TEST(Executor, pointPassesRunOnTheBandsOfTheirRegionAsRenderedApart) {
    // The point pass after the sharpen waits only for it and runs on its bands;
    // the one after the blur also reads a reduced copy, the one over the
    // resample reads a region of another size, and the last one reads a region
    // that has two readers: all must give what rendering each region apart gives.
    const Image chart = chartImage(203, 97);
    const Image sharpened = filters::sharpenLuminance(chart, 0.8f, 1.0f);
    const Image blurred = filters::gaussianBlur(chart, 2.0f);
    const Image reduced = filters::resample(chart, {101, 48});
    struct Case {
        const char* name;
        std::function<Image(const Image& sharpened, const Image& blurred, const Image& reduced)> build;
    };
    const Case cases[] = {
        {"alone", [](const Image& s, const Image&, const Image&) { return filters::exposure(s, 0.4f); }},
        {"with an earlier input",
         [](const Image&, const Image& b, const Image& r) { return filters::sourceOver(filters::exposure(b, -0.3f), r); }},
        {"another size", [](const Image&, const Image&, const Image& r) { return filters::exposure(r, 0.2f); }},
        {"two readers",
         [](const Image& s, const Image&, const Image&) {
             return filters::sourceOver(filters::exposure(s, 0.1f), filters::gaussianBlur(s, 1.0f));
         }},
    };
    for (PixelFormat working : {PixelFormat::rgba32Float, PixelFormat::rgba16Float}) {
        auto context = RenderContext::create({working, 0});
        const auto apart = [&](const Image& image) { return Image::fromPixels(context->render(image)); };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            const PixelBuffer together = context->render(c.build(sharpened, blurred, reduced));
            const PixelBuffer separately = context->render(c.build(apart(sharpened), apart(blurred), apart(reduced)));
            EXPECT_EQ(test::maxDifference(together, separately), 0.0f) << int(working);
        }
    }
}

TEST(Executor, bandsThatShareRowsGiveWhatOneCallOverTheWholeImageGives) {
    // A sharpen's bands run top to bottom on a thread, each keeping the blurred
    // rows it shares with the band above. Wide enough for bands of a few rows;
    // the thread counts give runs of several bands, a short last band and runs
    // of one band. Each must give the pixels of one kernel call over it all.
    const PixelBuffer source = test::makeBuffer(1024, 301, [](int x, int y) {
        const float v = ((x / 3 + y / 5) % 2) ? 0.8f : 0.1f;
        return Float4{v, 0.5f * v + 0.001f * float(y), 0.25f, 1};
    });
    const Image sharp = filters::sharpenLuminance(Image::fromPixels(source), 0.8f, 2.5f);
    const ImageNode& node = sharp.node();
    PixelBuffer whole(source.width, source.height);
    const KernelInput input{source.rgba.data(), source.width, source.height, std::size_t(source.width) * 4};
    KernelRegistry::shared().entry(node.name).region(std::span(&input, 1), whole.rgba.data(), input.rowStride,
                                                     {0, 0, source.width, source.height}, node.size, node.params,
                                                     node.payload.get());
    for (int threads : {1, 2, 3, 0})
        EXPECT_EQ(test::maxDifference(test::exactContext(threads)->render(sharp), whole), 0.0f) << threads;
}

// A 2x2 mean of its input, read at rows 2y and 2y + 1 only: a halving kernel.
Image halved(const Image& input) {
    static const bool registered = [] {
        KernelRegistry::shared().registerHalvingRegionKernel(
            "test_halve_fragment", [](std::span<const KernelInput> in, float* out, std::size_t stride,
                                      KernelRegion region, ImageSize, const KernelParams&, const void*) {
                for (int y = 0; y < region.height; ++y)
                    for (int x = 0; x < region.width; ++x)
                        for (int c = 0; c < 4; ++c) {
                            const int sx = 2 * (region.x + x), sy = 2 * (region.y + y);
                            out[std::size_t(y) * stride + std::size_t(x) * 4 + std::size_t(c)] =
                                0.25f * (pixelClamped(in[0], sx, sy)[c] + pixelClamped(in[0], sx + 1, sy)[c] +
                                         pixelClamped(in[0], sx, sy + 1)[c] + pixelClamped(in[0], sx + 1, sy + 1)[c]);
                        }
            });
        return true;
    }();
    (void)registered;
    return applyKernel("test_halve_fragment", {input}, {}, {(input.width() + 1) / 2, input.height() / 2});
}

TEST(Executor, halvingRegionsRunOnTheBandsThatWriteTheirInputAsRenderedApart) {
    // The halving follows a point pass, a sharpen's point pass whose output has
    // a second reader, a sharpen itself and another halving; an odd height is
    // not halved exactly and renders in a wave of its own. The band of a
    // frame-sized region (16 MiB), or of its point pass, is kept in scratch for
    // the halving while it streams to its buffer, which a later pass reads.
    // Each must give what rendering the input apart and halving it gives.
    struct Case {
        const char* name;
        int width, height;
        std::function<Image(const Image& chart, const std::function<Image(const Image&)>& input)> build;
    };
    const Case cases[] = {
        {"after a point pass", 203, 98,
         [](const Image& c, const auto& input) { return halved(input(filters::exposure(c, 0.3f))); }},
        {"after a region's point pass read again", 203, 98,
         [](const Image& c, const auto& input) {
             const Image vignetted = input(filters::exposure(filters::sharpenLuminance(c, 0.8f, 1.0f), -0.2f));
             return filters::sourceOver(filters::resample(halved(vignetted), vignetted.size()), vignetted);
         }},
        {"after a region", 203, 98,
         [](const Image& c, const auto& input) { return halved(input(filters::sharpenLuminance(c, 0.8f, 1.0f))); }},
        {"after a frame-sized region read again", 1024, 1024,
         [](const Image& c, const auto& input) {
             const Image sharpened = input(filters::sharpenLuminance(c, 0.8f, 1.0f));
             return filters::sourceOver(filters::resample(halved(sharpened), sharpened.size()), sharpened);
         }},
        {"after a frame-sized region's point pass a region reads again", 1024, 1024,
         [](const Image& c, const auto& input) {
             const Image vignetted = input(filters::exposure(filters::sharpenLuminance(c, 0.8f, 1.0f), -0.2f));
             return filters::sourceOver(filters::resample(halved(vignetted), vignetted.size()),
                                        filters::gaussianBlur(vignetted, 1.0f));
         }},
        {"twice", 203, 100,
         [](const Image& c, const auto& input) { return halved(input(halved(input(filters::exposure(c, 0.3f))))); }},
        {"odd height", 203, 97, [](const Image& c, const auto& input) { return halved(input(filters::exposure(c, 0.3f))); }},
    };
    for (PixelFormat working : {PixelFormat::rgba32Float, PixelFormat::rgba16Float}) {
        auto context = RenderContext::create({working, 0});
        const auto same = [](const Image& image) { return image; };
        const auto apart = [&](const Image& image) { return Image::fromPixels(context->render(image)); };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            const Image chart = chartImage(c.width, c.height);
            const PixelBuffer together = context->render(c.build(chart, same));
            const PixelBuffer separately = context->render(c.build(chart, apart));
            EXPECT_EQ(test::maxDifference(together, separately), 0.0f) << int(working);
        }
    }
}

// Two region kernels with a declared reach: a copy whose bands over the
// middle rows are slow (and that fails on the row "failAt" says), and a mean
// of the rows within three of each row. A band of the mean may start while
// the copy's lower bands are still running, but only once the rows it reads
// are written.
Image slowCopy(const Image& input, int failAt = -1) {
    static const bool registered = [] {
        auto& registry = KernelRegistry::shared();
        registry.registerRegionKernel("test_slow_copy_fragment", [](std::span<const KernelInput> in, float* out,
                                                                    std::size_t stride, KernelRegion region, ImageSize size,
                                                                    const KernelParams& params, const void*) {
            const int failingRow = paramOr(params, "failAt", std::int32_t{-1});
            if (failingRow >= region.y && failingRow < region.y + region.height) throw std::runtime_error("copy failed");
            if (region.y <= size.height / 2 && size.height / 2 < region.y + region.height)
                std::this_thread::sleep_for(std::chrono::milliseconds(3));
            for (int y = 0; y < region.height; ++y)
                std::memcpy(out + std::size_t(y) * stride, pixelClamped(in[0], region.x, region.y + y),
                            std::size_t(region.width) * 4 * sizeof(float));
        });
        registry.declareRowReach("test_slow_copy_fragment", [](const KernelParams&, const void*) { return 0; });
        registry.registerRegionKernel("test_row_mean_fragment", [](std::span<const KernelInput> in, float* out,
                                                                   std::size_t stride, KernelRegion region, ImageSize,
                                                                   const KernelParams&, const void*) {
            for (int y = 0; y < region.height; ++y)
                for (int x = 0; x < region.width; ++x)
                    for (int c = 0; c < 4; ++c) {
                        float sum = 0.0f;
                        for (int dy = -3; dy <= 3; ++dy) sum += pixelClamped(in[0], region.x + x, region.y + y + dy)[c];
                        out[std::size_t(y) * stride + std::size_t(x) * 4 + std::size_t(c)] = sum / 7.0f;
                    }
        });
        registry.declareRowReach("test_row_mean_fragment", [](const KernelParams&, const void*) { return 3; });
        return true;
    }();
    (void)registered;
    return applyKernel("test_slow_copy_fragment", {input}, {{"failAt", std::int32_t{failAt}}}, input.size());
}

Image rowMean(const Image& input) { return applyKernel("test_row_mean_fragment", {input}, {}, input.size()); }

TEST(Executor, passesThatStartOnTheRowsTheyReadGiveWhatRenderingEachPassApartGives) {
    // Each chain's passes read a bounded span of the rows before them, so a
    // band of a later pass starts as soon as those rows are written. Rendered
    // twice with different gains in one context, a band that read rows before
    // they were written would see the first render's pixels in the pooled buffer.
    struct Case {
        const char* name;
        std::function<Image(const Image& chart, const std::function<Image(const Image&)>& apart)> build;
    };
    const Case cases[] = {
        {"a slow pass under a neighbourhood",
         [](const Image& c, const auto& apart) { return rowMean(apart(slowCopy(apart(c)))); }},
        {"a sharpen, a blur, a reduction and a point pass",
         [](const Image& c, const auto& apart) {
             const Image sharpened = apart(filters::sharpenLuminance(apart(slowCopy(c)), 0.8f, 1.5f));
             const Image reduced = apart(filters::resample(apart(filters::gaussianBlur(sharpened, 4.0f)), {305, 97}));
             return filters::exposure(rowMean(reduced), 0.2f);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int threads : {1, 2, 3, 0}) {
            const auto context = test::exactContext(threads);
            const auto same = [](const Image& image) { return image; };
            const auto apart = [&](const Image& image) { return Image::fromPixels(context->render(image)); };
            for (float gain : {0.5f, -0.5f}) {
                const Image chart = filters::exposure(chartImage(611, 195), gain);
                const PixelBuffer together = context->render(c.build(chart, same));
                const PixelBuffer separately = context->render(c.build(chart, apart));
                EXPECT_EQ(test::maxDifference(together, separately), 0.0f) << threads << " threads, gain " << gain;
            }
        }
    }
}

TEST(Executor, aFailedBandOfAnOverlappedPassSurfacesWithoutWaitingForever) {
    // The copy fails on one band; the mean's bands that read it are skipped and
    // the copy's error comes out of the render, on one thread, on several, and
    // from inside tasks of the shared pool (on a worker the render runs inline).
    const Image chart = chartImage(611, 195);
    for (int failAt : {0, 97, 194}) {
        const Image graph = rowMean(slowCopy(filters::exposure(chart, 0.1f), failAt));
        for (int threads : {1, 3, 0}) {
            const auto context = test::exactContext(threads);
            EXPECT_THROW(context->render(graph), std::runtime_error) << failAt << " " << threads;
            // The context renders again once the failure is gone.
            EXPECT_EQ(test::maxDifference(context->render(rowMean(slowCopy(chart))),
                                          test::exactContext(1)->render(rowMean(slowCopy(chart)))),
                      0.0f);
        }
        int failures = 0;
        ThreadPool::shared().run(2, 0, [&](int) {
            try {
                test::exactContext()->render(graph);
            } catch (const std::runtime_error&) {
                static std::mutex mutex;
                std::lock_guard lock(mutex);
                ++failures;
            }
        });
        EXPECT_EQ(failures, 2) << failAt;
    }
}

// The render into halves is the float render's pixels as halves, which read
// back as those same floats, whichever pass writes the last node: a fused pass
// over floats or over halves kept by rows (widths off the spans' eight pixels,
// one too large for the caches, streamed), a region alone, a blur's second
// pass, a point pass on a sharpen's bands, a halving on its writer's bands.
TEST(Executor, renderIntoHalvesGivesTheFloatRenderAsHalvesBitForBit) {
    struct Case {
        const char* name;
        int width, height;
        bool halfSource;
        std::function<Image(const Image&)> build;
    };
    const auto look = [](const Image& c) { return lookStage(c, 0.6f); };
    const Case cases[] = {
        {"a fused pass", 1100, 5, false, look},
        {"a narrow fused pass", 13, 7, false, look},
        {"a fused pass over halves", 1099, 6, true, look},
        {"a pass past the caches", 1283, 900, false, look},
        {"a region", 203, 61, false, [](const Image& c) { return filters::sharpenLuminance(c, 0.8f, 1.0f); }},
        {"a blur", 203, 61, true, [](const Image& c) { return filters::gaussianBlur(filters::exposure(c, 0.2f), 1.5f); }},
        {"a point pass on a region's bands", 203, 61, false,
         [](const Image& c) { return filters::exposure(filters::sharpenLuminance(c, 0.8f, 1.0f), -0.2f); }},
        {"a halving", 203, 98, false, [](const Image& c) { return halved(filters::exposure(c, 0.3f)); }},
    };
    const auto context = RenderContext::create();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PixelBuffer pixels = test::chart(c.width, c.height);
        const Image source = c.halfSource ? Image::fromRows(std::make_shared<const HalfPixelRows>(pixels), false)
                                          : Image::fromPixels(pixels);
        const Image graph = c.build(source);
        const PixelBuffer floats = context->render(graph);
        HalfPixelBuffer halves;
        ASSERT_TRUE(context->renderHalves(graph, halves));
        ASSERT_EQ(halves.width, floats.width);
        ASSERT_EQ(halves.height, floats.height);
        std::vector<std::uint16_t> expected(floats.rgba.size());
        floatsToHalves(floats.rgba.data(), expected.data(), expected.size());
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), halves.rgba.begin()));
        std::vector<float> back(floats.rgba.size());
        halvesToFloats(halves.rgba.data(), back.data(), back.size());
        EXPECT_EQ(std::memcmp(back.data(), floats.rgba.data(), back.size() * sizeof(float)), 0);
    }
}

// Pixels that are not all halves are declined and the buffer left as it was;
// a source kept as halves is its own halves, and a null image no pixels.
TEST(Executor, renderIntoHalvesDeclinesPixelsThatAreNotHalves) {
    const Image chart = chartImage(9, 4);
    const Image eightBit = coreImageStep(std::vector<Image>{filters::exposure(chart, 0.2f)}, {9, 4},
                                         PixelFormat::rgba8Unorm, ColorSpace::extendedLinearSRGB,
                                         AlphaType::nonPremultiplied,
                                         [](std::span<const Image> in) { return std::optional<Image>(in[0]); });
    struct Case {
        const char* name;
        PixelFormat working;
        Image graph;
    };
    const Case declined[] = {
        {"a float working format", PixelFormat::rgba32Float, filters::exposure(chart, 0.2f)},
        {"a last node of eight bits", PixelFormat::rgba16Float, eightBit},
        {"a source of floats", PixelFormat::rgba16Float, chart},
    };
    for (const Case& c : declined) {
        SCOPED_TRACE(c.name);
        HalfPixelBuffer into = HalfPixelBuffer::unfilled(2, 3);
        std::fill(into.rgba.begin(), into.rgba.end(), std::uint16_t{0x3c00});
        EXPECT_FALSE(RenderContext::create({c.working, 0})->renderHalves(c.graph, into));
        EXPECT_EQ(into.width, 2);
        EXPECT_EQ(into.height, 3);
        EXPECT_TRUE(std::all_of(into.rgba.begin(), into.rgba.end(), [](std::uint16_t h) { return h == 0x3c00; }));
    }
    const auto context = RenderContext::create();
    const auto rows = std::make_shared<const HalfPixelRows>(test::chart(9, 4));
    HalfPixelBuffer into;
    ASSERT_TRUE(context->renderHalves(Image::fromRows(rows, false), into));
    EXPECT_TRUE(std::equal(into.rgba.begin(), into.rgba.end(), rows->halfPixels()));
    EXPECT_TRUE(context->renderHalves(Image(), into));
    EXPECT_EQ(into.pixelCount(), 0u);
}

TEST(Executor, renderIntoReusesOrResizesTheCallersBuffer) {
    const Image image = filters::exposure(chartImage(6, 5), 1.0f);
    auto context = test::exactContext();
    PixelBuffer into(6, 5);
    const float* storage = into.rgba.data();
    context->render(image, into);
    EXPECT_EQ(into.rgba.data(), storage);
    PixelBuffer wrong(2, 2);
    context->render(image, wrong);
    EXPECT_EQ(test::maxDifference(wrong, into), 0.0f);
    context->purgeCaches();
    EXPECT_EQ(context->render(Image()).pixelCount(), 0u);
}

TEST(Executor, stepOfAnotherSizeCropsOrPadsWithTransparentBlack) {
    const Image input = chartImage(4, 4);
    const Image inputs[] = {input};
    const Image step = coreImageStep(inputs, {6, 2}, PixelFormat::rgba32Float, ColorSpace::itur709,
                                     AlphaType::nonPremultiplied, [](std::span<const Image> in) { return std::optional<Image>(in[0]); });
    const PixelBuffer out = test::exactContext()->render(step);
    ASSERT_EQ(out.width, 6);
    const PixelBuffer source = test::chart(4, 4);
    expectPixel(out, 3, 1, {source.pixel(3, 1)[0], source.pixel(3, 1)[1], source.pixel(3, 1)[2], source.pixel(3, 1)[3]});
    expectPixel(out, 5, 0, {0, 0, 0, 0});
}

// A point kernel with a parameter and a region kernel that reads a neighbour of a
// differently sized input.
void registerTestKernels() {
    static const bool registered = [] {
        auto& registry = KernelRegistry::shared();
        registry.registerPointKernel("test_mix_fragment", [](const float* const* in, float* out, int count, int x, int y,
                                                             ImageSize, const KernelParams& params, const void*) {
            const float amount = paramOr(params, "amount", 0.0f);
            for (int i = 0; i < count; ++i)
                for (int c = 0; c < 4; ++c)
                    out[4 * i + c] = in[0][4 * i + c] * (1 - amount) + in[1][4 * i + c] * amount + (c == 3 ? 0.0f : 0.001f * (x + i) * y);
        });
        registry.registerRegionKernel("test_shift_fragment",
                                      [](std::span<const KernelInput> in, float* out, std::size_t stride, KernelRegion region,
                                         ImageSize, const KernelParams& params, const void*) {
                                          const int dx = paramOr(params, "dx", std::int32_t{0});
                                          for (int y = 0; y < region.height; ++y)
                                              for (int x = 0; x < region.width; ++x)
                                                  std::memcpy(out + std::size_t(y) * stride + std::size_t(x) * 4,
                                                              pixelClamped(in[0], region.x + x + dx, region.y + y),
                                                              4 * sizeof(float));
                                      });
        return true;
    }();
    (void)registered;
}

TEST(Executor, appliesRegisteredPointAndRegionKernels) {
    registerTestKernels();
    const PixelBuffer a = test::chart(5, 3);
    const PixelBuffer b = test::makeBuffer(5, 3, [](int, int) { return Float4{1, 1, 1, 1}; });
    const Image mixed = applyKernel("test_mix_fragment", {Image::fromPixels(a), Image::fromPixels(b)}, {{"amount", 0.25f}}, {5, 3});
    EXPECT_EQ(mixed.node().kind, NodeKind::kernel);
    EXPECT_EQ(mixed.node().params.at("amount"), KernelParam{0.25f});
    const PixelBuffer out = test::exactContext()->render(mixed);
    const float* p = a.pixel(4, 2);
    expectPixel(out, 4, 2, {p[0] * 0.75f + 0.25f + 0.008f, p[1] * 0.75f + 0.25f + 0.008f, p[2] * 0.75f + 0.25f + 0.008f,
                            p[3] * 0.75f + 0.25f});

    // The region kernel's output is larger than its input: reads clamp to the input's edge.
    const Image shifted = applyKernel("test_shift_fragment", {Image::fromPixels(a)}, {{"dx", std::int32_t{1}}}, {7, 4});
    const PixelBuffer moved = test::exactContext()->render(shifted);
    ASSERT_EQ(moved.width, 7);
    const float* q = a.pixel(2, 1);
    expectPixel(moved, 1, 1, {q[0], q[1], q[2], q[3]});
    const float* edge = a.pixel(4, 2);
    expectPixel(moved, 6, 3, {edge[0], edge[1], edge[2], edge[3]});
}

} // namespace
} // namespace tw
