#include "Platform/Image/Filters.h"
#include "Platform/Image/HalfPixelRows.h"
#include "Platform/Image/PixelFormatRounding.h"
#include "Platform/Image/RowSink.h"
#include "Platform/Image/RowSource.h"

#include "ImageTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <limits>
#include <mutex>
#include <utility>
#include <vector>

namespace tw {
namespace {

using Bands = std::vector<std::pair<int, int>>;

// A source made by rows over known pixels, noting every band it is asked for.
class RecordingRows final : public RowSource {
public:
    explicit RecordingRows(PixelBuffer pixels) : pixels_(std::move(pixels)) {}

    ImageSize size() const override { return {pixels_.width, pixels_.height}; }
    void readRows(int firstRow, int endRow, const MutableFloatRows& into) const override {
        for (int y = firstRow; y < endRow; ++y)
            std::memcpy(into.pixel(0, y), pixels_.pixel(0, y), 4 * sizeof(float) * static_cast<std::size_t>(pixels_.width));
        std::lock_guard guard(lock_);
        bands_.emplace_back(firstRow, endRow);
    }
    Bands bands() const {
        std::lock_guard guard(lock_);
        Bands sorted = bands_;
        std::sort(sorted.begin(), sorted.end());
        return sorted;
    }

private:
    PixelBuffer pixels_;
    mutable std::mutex lock_;
    mutable Bands bands_;
};

// Collects the rows a render hands over into one buffer.
class CollectingSink final : public RowSink {
public:
    CollectingSink(ImageSize size, int alignment) : pixels(size.width, size.height), alignment_(alignment) {}

    ImageSize size() const override { return {pixels.width, pixels.height}; }
    int rowAlignment() const override { return alignment_; }
    void writeRows(int firstRow, int endRow, const FloatRows& rows) override {
        for (int y = firstRow; y < endRow; ++y)
            std::memcpy(pixels.pixel(0, y), rows.pixel(0, y), 4 * sizeof(float) * static_cast<std::size_t>(pixels.width));
        std::lock_guard guard(lock_);
        bands_.emplace_back(firstRow, endRow);
    }
    Bands bands() const {
        std::lock_guard guard(lock_);
        Bands sorted = bands_;
        std::sort(sorted.begin(), sorted.end());
        return sorted;
    }

    PixelBuffer pixels;

private:
    int alignment_;
    mutable std::mutex lock_;
    Bands bands_;
};

// Point nodes only: a step rounding to half floats, over a matrix, an exposure
// and a smaller picture given whole laid over the source.
Image pointGrade(const Image& source) {
    const Image badge = Image::fromPixels(test::makeBuffer(700, 37, [](int x, int y) {
        return Float4{0.1f * static_cast<float>(x % 7), 0.02f * static_cast<float>(y), 0.5f, 0.5f};
    }));
    const Image inputs[] = {source};
    return coreImageStep(inputs, source.size(), PixelFormat::rgba16Float, ColorSpace::itur709,
                         AlphaType::nonPremultiplied, [&](std::span<const Image> in) -> std::optional<Image> {
                             const Image mixed = filters::colorMatrix(filters::exposure(in[0], 0.4f), {0.9f, 0.1f, 0, 0},
                                                                      {0, 1, 0, 0}, {0.2f, 0, 0.8f, 0}, {0, 0, 0, 1},
                                                                      {0.01f, 0, 0, 0});
                             return filters::sourceOver(badge, mixed);
                         });
}

constexpr ImageSize kSize{1029, 301}; // several spans wide, an odd height

TEST(BandRender, pointGraphGivesTheWholeRenderBitForBitWithEveryBandAligned) {
    const PixelBuffer chart = test::chart(kSize.width, kSize.height);
    for (PixelFormat working : {PixelFormat::rgba32Float, PixelFormat::rgba16Float}) {
        for (int alignment : {1, 2}) {
            auto context = RenderContext::create({working, 0});
            const PixelBuffer whole = context->render(pointGrade(Image::fromPixels(chart)));
            const auto rows = std::make_shared<RecordingRows>(chart);
            CollectingSink sink(kSize, alignment);
            ASSERT_TRUE(context->renderRows(pointGrade(Image::fromRows(rows)), sink));
            EXPECT_EQ(test::maxDifference(sink.pixels, whole), 0.0f) << int(working) << " " << alignment;
            // Rows were read and written band by band, each once, never the whole image at a time.
            const Bands bands = sink.bands();
            EXPECT_EQ(rows->bands(), bands);
            ASSERT_GT(bands.size(), 2u);
            int next = 0;
            for (const auto& [first, end] : bands) {
                EXPECT_EQ(first, next);
                EXPECT_TRUE(first % alignment == 0 && (end % alignment == 0 || end == kSize.height));
                next = end;
            }
            EXPECT_EQ(next, kSize.height);
        }
    }
}

TEST(BandRender, neighbourhoodGraphIsRefusedAndRendersWholeFromTheSameRows) {
    const PixelBuffer chart = test::chart(64, 40);
    auto context = test::exactContext();
    const auto blurred = [](const Image& source) { return filters::exposure(filters::gaussianBlur(source, 1.5f), 0.2f); };
    const auto rows = std::make_shared<RecordingRows>(chart);
    CollectingSink sink({64, 40}, 2);
    EXPECT_FALSE(context->renderRows(blurred(Image::fromRows(rows)), sink));
    EXPECT_TRUE(sink.bands().empty());
    EXPECT_TRUE(rows->bands().empty());
    // The whole-buffer path reads the source made by rows like pixels given whole.
    const PixelBuffer expected = context->render(blurred(Image::fromPixels(chart)));
    EXPECT_EQ(test::maxDifference(context->render(blurred(Image::fromRows(rows))), expected), 0.0f);
    EXPECT_EQ(test::maxDifference(context->render(Image::fromRows(rows)), chart), 0.0f);
}

TEST(BandRender, bareSourcesAndMismatchedSinks) {
    const PixelBuffer chart = test::chart(33, 10);
    auto context = test::exactContext();
    for (const Image& source : {Image::fromPixels(chart), Image::fromRows(std::make_shared<RecordingRows>(chart))}) {
        CollectingSink sink({33, 10}, 2);
        ASSERT_TRUE(context->renderRows(source, sink));
        EXPECT_EQ(test::maxDifference(sink.pixels, chart), 0.0f);
        CollectingSink wrongSize({33, 12}, 1);
        EXPECT_FALSE(context->renderRows(filters::exposure(source, 1), wrongSize));
        EXPECT_TRUE(wrongSize.bands().empty());
    }
}

// A resampling whose only input is a source made by rows makes each band's
// source rows just before the band, in scratch, and only the rows it weighs;
// the pixels are those of the source given whole. A source with a second
// reader is read whole, once.
TEST(BandRender, resamplingOfASourceMadeByRowsReadsTheRowsOfEachBandOnly) {
    const struct {
        ImageSize source, output;
        bool followedByPoints, secondReader;
        int rowsRead; // 0: more than the source's, rows two bands share read twice
    } cases[] = {
        {{1029, 300}, {343, 100}, true, false, 100},  // a preview's exact shrink weighs one row in three
        {{1029, 300}, {343, 100}, false, false, 100}, // the resampling is the render
        {{1029, 301}, {343, 100}, true, false, 200},  // not a whole factor: two rows an output row
        {{61, 40}, {150, 97}, true, false, 0},        // an enlargement
        {{1029, 300}, {343, 100}, true, true, 300},   // read whole, each row once
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.source.width << "x" << c.source.height << " to " << c.output.width << "x"
                                        << c.output.height << " points " << c.followedByPoints << " second reader "
                                        << c.secondReader);
        const PixelBuffer chart = test::chart(c.source.width, c.source.height);
        const auto graph = [&](const Image& source) {
            Image image = filters::resample(source, c.output);
            if (c.followedByPoints) image = filters::exposure(image, 0.3f);
            if (c.secondReader) image = filters::sourceOver(image, filters::exposure(source, -1.0f));
            return image;
        };
        auto context = RenderContext::create({PixelFormat::rgba16Float, 0});
        const PixelBuffer expected = context->render(graph(Image::fromPixels(chart)));
        const auto rows = std::make_shared<RecordingRows>(chart);
        EXPECT_EQ(test::maxDifference(context->render(graph(Image::fromRows(rows))), expected), 0.0f);
        const Bands bands = rows->bands();
        ASSERT_FALSE(bands.empty());
        int covered = 0, longest = 0;
        for (const auto& [first, end] : bands) {
            covered += end - first;
            longest = std::max(longest, end - first);
        }
        if (c.rowsRead > 0) EXPECT_EQ(covered, c.rowsRead);
        else EXPECT_GT(covered, c.source.height);
        if (!c.secondReader) {
            // On one CPU a small output is cut into two bands only, and the
            // enlargement's two each read just over half the source.
            EXPECT_GE(bands.size(), 2u);
            EXPECT_LT(longest, c.source.height) << "no band reads the whole source";
        }
    }
}

// A source made by rows that only fused passes read is read by their bands a
// few rows at a time, even where the graph around them needs whole buffers (a
// blur); a source a region reads too, or a pass run on a region's bands,
// is read whole into a buffer of its own, once.
TEST(BandRender, passesOverASourceMadeByRowsReadItAFewRowsAtATime) {
    const struct {
        const char* name;
        int passes; // 0: read whole, once
        std::function<Image(const Image&)> graph;
    } cases[] = {
        {"a pass, then a blur", 1, [](const Image& s) { return filters::gaussianBlur(filters::exposure(s, 0.4f), 2.0f); }},
        {"two blurs of two passes", 2,
         [](const Image& s) {
             return filters::sourceOver(filters::gaussianBlur(filters::exposure(s, -0.5f), 1.5f),
                                        filters::gaussianBlur(filters::exposure(s, 0.4f), 3.0f));
         }},
        {"a blur of the source beside a pass", 0,
         [](const Image& s) { return filters::sourceOver(filters::gaussianBlur(s, 1.5f), filters::exposure(s, 0.4f)); }},
        {"a pass on the bands of a blur", 0,
         [](const Image& s) {
             return filters::exposure(filters::sourceOver(filters::gaussianBlur(filters::exposure(s, 1), 1.5f), s), 0.2f);
         }},
    };
    const PixelBuffer chart = test::chart(1029, 301);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto context = RenderContext::create({PixelFormat::rgba16Float, 0});
        const PixelBuffer expected = context->render(c.graph(Image::fromPixels(chart)));
        const auto rows = std::make_shared<RecordingRows>(chart);
        EXPECT_EQ(test::maxDifference(context->render(c.graph(Image::fromRows(rows))), expected), 0.0f);
        int covered = 0, longest = 0;
        for (const auto& [first, end] : rows->bands()) {
            covered += end - first;
            longest = std::max(longest, end - first);
        }
        EXPECT_EQ(covered, chart.height * std::max(1, c.passes));
        if (c.passes > 0) {
            EXPECT_LE(longest, 16) << "a few rows of 1029 pixels at a time";
        }
    }
}

// A picture kept as halves renders as the same halves given as floats do, bit
// for bit: read span by span by passes, read whole for a region or a pass on a
// region's bands, and into a sink.
TEST(BandRender, halfPixelRowsRenderAsFloatsOfTheSameHalves) {
    PixelBuffer pixels = test::chart(1029, 37);
    const float specials[] = {std::numeric_limits<float>::infinity(), -70000.0f, 65519.0f, 3e-7f, -0.0f, 1.0f / 3.0f};
    std::copy(std::begin(specials), std::end(specials), pixels.rgba.begin() + 40);
    PixelBuffer halves = pixels;
    roundToHalf(halves.rgba.data(), halves.rgba.size());
    const std::function<Image(const Image&)> graphs[] = {
        [](const Image& s) { return s; },
        [](const Image& s) { return filters::exposure(s, 0.4f); },
        [](const Image& s) {
            return filters::sourceOver(filters::gaussianBlur(filters::exposure(s, -0.5f), 1.5f),
                                       filters::gaussianBlur(filters::exposure(s, 0.4f), 3.0f));
        },
        [](const Image& s) { return filters::sourceOver(filters::gaussianBlur(s, 1.5f), filters::exposure(s, 0.4f)); },
    };
    const auto rows = std::make_shared<const HalfPixelRows>(pixels);
    for (PixelFormat working : {PixelFormat::rgba32Float, PixelFormat::rgba16Float}) {
        auto context = RenderContext::create({working, 0});
        for (std::size_t g = 0; g < std::size(graphs); ++g) {
            const PixelBuffer graded = context->render(graphs[g](Image::fromRows(rows)));
            const PixelBuffer expected = context->render(graphs[g](Image::fromPixels(halves)));
            ASSERT_EQ(graded.rgba.size(), expected.rgba.size());
            EXPECT_EQ(std::memcmp(graded.rgba.data(), expected.rgba.data(), expected.rgba.size() * sizeof(float)), 0)
                << int(working) << " graph " << g;
        }
        CollectingSink sink({pixels.width, pixels.height}, 2);
        ASSERT_TRUE(context->renderRows(graphs[1](Image::fromRows(rows)), sink));
        const PixelBuffer expected = context->render(graphs[1](Image::fromPixels(halves)));
        EXPECT_EQ(std::memcmp(sink.pixels.rgba.data(), expected.rgba.data(), expected.rgba.size() * sizeof(float)), 0);
    }
}

} // namespace
} // namespace tw
