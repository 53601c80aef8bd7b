#include "Platform/Image/BufferPool.h"
#include "Platform/Image/BuiltinAdjustments.h"
#include "Platform/Image/Filters.h"
#include "Platform/Image/GraphExecutor.h"
#include "Platform/Image/RenderContext.h"

#include "ImageTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tw {
namespace {

TEST(BufferPool, reusesBuffersOfTheSamePixelCountAndFreesIdleOnes) {
    BufferPool pool;
    auto first = pool.acquire({8, 4});
    const float* storage = first->rgba.data();
    pool.release(std::move(first));
    auto reshaped = pool.acquire({4, 8}); // same pixel count, another shape
    EXPECT_EQ(reshaped->rgba.data(), storage);
    EXPECT_EQ(reshaped->width, 4);
    EXPECT_EQ(reshaped->height, 8);
    auto other = pool.acquire({3, 3});
    EXPECT_EQ(other->pixelCount(), 9u);
    EXPECT_EQ(other->rgba.size(), 36u);

    pool.release(std::move(reshaped));
    pool.release(std::move(other));
    pool.endRender();
    pool.endRender();
    EXPECT_EQ(pool.idleCount(), 2u); // still wanted by the next frame
    pool.endRender();
    EXPECT_EQ(pool.idleCount(), 0u); // nobody took them for three renders
    pool.release(pool.acquire({2, 2}));
    pool.clear();
    EXPECT_EQ(pool.idleCount(), 0u);
}

// A graph whose intermediates have the same sizes, so a pooled render hands
// buffers from one node to the next: `blurred` is read early (by the reduced
// copy) and late (by the final blend), while a same-sized buffer is taken in
// between; a reused buffer must never show what an earlier render left in it.
Image reuseGraph(const Image& source) {
    const ImageSize size = source.size();
    const Image blurred = filters::gaussianBlur(source, 1.5f);
    const Image reduced = filters::resample(blurred, {size.width / 3, size.height / 3});
    const Image enlarged = filters::sharpenLuminance(filters::resample(reduced, size), 0.8f, 1.0f);
    const Image corner = filters::exposure(filters::resample(enlarged, {size.width / 2, size.height / 2}), 0.5f);
    return filters::sourceOver(corner, filters::sourceOver(filters::colorMatrix(enlarged, {0.5f, 0, 0, 0}, {0, 1, 0, 0},
                                                                                 {0, 0, 1, 0}, {0, 0, 0, 0.5f},
                                                                                 {0, 0, 0, 0}),
                                                           blurred));
}

TEST(Executor, pooledRendersMatchFreshOnesWhateverEarlierRendersLeft) {
    const Image chart = Image::fromPixels(test::chart(61, 37));
    const Image loud = Image::fromPixels(test::makeBuffer(61, 37, [](int x, int y) {
        return Float4{float(x * y), (x + y) % 2 ? NAN : 9.0f, -4.0f, 1.0f};
    }));
    for (PixelFormat working : {PixelFormat::rgba32Float, PixelFormat::rgba16Float}) {
        const PixelBuffer fresh = RenderContext::create({working, 0})->render(reuseGraph(chart));
        auto pooled = RenderContext::create({working, 0});
        (void)pooled->render(reuseGraph(loud));
        EXPECT_EQ(test::maxDifference(pooled->render(reuseGraph(chart)), fresh), 0.0f) << int(working);
        pooled->purgeCaches();
        EXPECT_EQ(test::maxDifference(pooled->render(reuseGraph(chart)), fresh), 0.0f) << int(working);
    }
}

// Two region nodes over the same input run in one wave; the blend of their
// results matches blending them rendered one at a time.
TEST(Executor, independentBranchesMatchRenderingThemSeparately) {
    const Image source = Image::fromPixels(test::chart(90, 40));
    const Image blurred = filters::gaussianBlur(source, 2.0f);
    const Image sharpened = filters::sharpenLuminance(source, 1.0f, 1.5f);
    auto context = test::exactContext();
    const PixelBuffer together = context->render(filters::sourceOver(filters::exposure(blurred, -0.5f), sharpened));
    const Image blurredAlone = Image::fromPixels(context->render(blurred));
    const Image sharpenedAlone = Image::fromPixels(context->render(sharpened));
    const PixelBuffer apart = context->render(filters::sourceOver(filters::exposure(blurredAlone, -0.5f), sharpenedAlone));
    EXPECT_EQ(test::maxDifference(together, apart), 0.0f);
}

// A result rounded to halves is kept as halves (8 bytes a pixel) when every
// unit that reads it takes them, and as floats (16) when one does not or when
// the working format is float; the pool then holds what the render used.
TEST(Executor, resultsRoundedToHalvesAreKeptAsHalvesWhenEveryReaderTakesThem) {
    const Image chart = Image::fromPixels(test::chart(64, 48));
    const Image exposed = filters::exposure(chart, 0.3f);
    struct Case {
        const char* name;
        Image graph;
        PixelFormat working;
        std::size_t bytesPerPixel; // of every intermediate together
    };
    const Case cases[] = {
        {"a sharpen's input", filters::sharpenLuminance(exposed, 0.8f, 1.0f), PixelFormat::rgba16Float, 8},
        {"in float", filters::sharpenLuminance(exposed, 0.8f, 1.0f), PixelFormat::rgba32Float, 16},
        // The blur's first pass keeps its result in float for the second.
        {"a blur's input", filters::gaussianBlur(exposed, 1.5f), PixelFormat::rgba16Float, 8 + 16},
        // A Lanczos scale reads floats only.
        {"a Lanczos scale's input", filters::lanczosScale(exposed, 0.5f, 1.0f), PixelFormat::rgba16Float, 16},
        // The point input read by both is halves, and so is the sharpen, read by
        // a point pass (which runs on the blur's bands: they keep no buffer).
        {"two readers",
         filters::sourceOver(filters::sharpenLuminance(exposed, 0.8f, 1.0f), filters::gaussianBlur(exposed, 1.5f)),
         PixelFormat::rgba16Float, 8 + 16 + 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BufferPool pool;
        PixelBuffer out;
        GraphExecutor(c.working, 0, &pool).render(c.graph, out);
        EXPECT_EQ(pool.idleBytes(), c.bytesPerPixel * chart.node().pixels->pixelCount());
    }
}

} // namespace
} // namespace tw
