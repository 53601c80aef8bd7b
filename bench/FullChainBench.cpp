// The whole render chain on a still: the look, every basic adjustment, halation,
// bloom, HSL, colour curves, colour wheels and film grain, built the way the
// editors build it and rendered with the loader's own context. 1920x1080 is a
// preview (the target is one frame within 33 ms, 30 fps); 3840x2160 a 4K still.
#include "BenchStills.h"
#include "Platform/Image/RenderContext.h"
#include "Platform/Image/RowSource.h"
#include "Rendering/Finishing/AssetImages.h"
#include "Rendering/LutLoader.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>

namespace {

using namespace tw;

std::vector<EditCollection> everyTool() {
    std::vector<EditCollection> edits;
    for (EditOption option : adjustmentOptions()) {
        if (option == EditOption::source || option == EditOption::hsl || option == EditOption::colorWheels ||
            option == EditOption::colorCurves)
            continue;
        edits.push_back({.option = option, .intensity = 20, .size = 0.6f});
    }
    edits.push_back({.option = EditOption::halation, .intensity = 50, .glow = 0.5f, .threshold = 0.5f});
    edits.push_back({.option = EditOption::bloom, .intensity = 40, .glow = 0.5f, .threshold = 0.4f});
    edits.push_back({.option = EditOption::grain, .intensity = 30, .glow = 2.3f, .size = 0.5f});
    return edits;
}

struct Grade {
    FilterData look = LutLoader::makeFilterData(bench::curvedLook(33));
    std::vector<EditCollection> edits = everyTool();
    HSLAdjustments hsl{{{HSLBand::orange, {10, 15, 5}}, {HSLBand::blue, {-20, 10, 0}}}};
    CurvePointsByChannel curves{{CurveChannel::rgb, {CurvePoint(0, 0.02), CurvePoint(0.5, 0.55), CurvePoint(1, 1)}}};
    ColorWheelsAdjustments wheels;
    Grade() {
        wheels.shadows = {200, 20, -5};
        wheels.highlights = {40, 15, 5};
    }
};

Image graded(const LutLoader& loader, const Image& source, const Grade& grade) {
    Image image = LutLoader::applyCoreImageLUT(source, grade.look, 80);
    image = loader.applyBasicAdjustments(image, grade.edits);
    image = loader.applyHalation(image, grade.edits);
    return loader.applyFinishingPass(image, grade.edits, grade.hsl, grade.curves, false, grade.wheels, 0, true)
        .value_or(image);
}

// Renders the graded still of the benchmark's size through the context, frame after frame.
void renderFrames(benchmark::State& state, LutLoader& loader, const std::shared_ptr<RenderContext>& context) {
    // Without its plate the grain draws nothing, and the chain would be timed a stage short.
    if (!grainPlate()) {
        state.SkipWithError("no grain plate: run the benchmark where the build put it, beside its resources");
        return;
    }
    const Image source = bench::gradientStill(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const Grade grade;
    PixelBuffer output(source.width(), source.height());
    for (auto _ : state) {
        context->render(graded(loader, source, grade), output);
        benchmark::DoNotOptimize(output.rgba.data());
    }
    state.counters["MP/s"] = benchmark::Counter(double(source.width()) * source.height() / 1e6,
                                                benchmark::Counter::kIsIterationInvariantRate);
}

void BM_FullChain(benchmark::State& state) {
    LutLoader loader;
    const auto context = loader.sharedContext();
    renderFrames(state, loader, context);
}
BENCHMARK(BM_FullChain)->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMillisecond)->UseRealTime();

// Rows of a still handed over as a decoded video frame's are, band by band on
// demand; copied here, so the row measures what the render does with a source
// made by rows under a graph that needs whole buffers (the export's full-frame path).
class CopiedRows final : public RowSource {
public:
    explicit CopiedRows(const PixelBuffer& pixels) : pixels_(pixels) {}
    ImageSize size() const override { return {pixels_.width, pixels_.height}; }
    void readRows(int firstRow, int endRow, const MutableFloatRows& into) const override {
        for (int y = firstRow; y < endRow; ++y)
            std::memcpy(into.pixel(0, y), pixels_.pixel(0, y), sizeof(float) * 4 * static_cast<std::size_t>(pixels_.width));
    }

private:
    const PixelBuffer& pixels_;
};

void BM_FullChainFromRows(benchmark::State& state) {
    LutLoader loader;
    const auto context = loader.sharedContext();
    const Image still = bench::gradientStill(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const Image source = Image::fromRows(std::make_shared<const CopiedRows>(*still.node().pixels), true);
    const Grade grade;
    PixelBuffer output(source.width(), source.height());
    for (auto _ : state) {
        context->render(graded(loader, source, grade), output);
        benchmark::DoNotOptimize(output.rgba.data());
    }
}
BENCHMARK(BM_FullChainFromRows)->Args({3840, 2160})->Unit(benchmark::kMillisecond)->UseRealTime();

// The same frame on one thread: the chain's work, which the wall time of a
// frame on a machine that other programs load hides.
void BM_FullChainOneThread(benchmark::State& state) {
    LutLoader loader;
    const auto context = RenderContext::create(RenderContext::Options{loader.sharedContext()->options().workingFormat, 1});
    renderFrames(state, loader, context);
}
BENCHMARK(BM_FullChainOneThread)->Args({3840, 2160})->Unit(benchmark::kMillisecond)->UseRealTime();

// The chain's two glows alone (halation, then bloom) on one thread: the share
// of the chain that blurs, which the whole frame's figure on a busy machine hides.
void renderGlows(benchmark::State& state, const LutLoader& loader, RenderContext& context) {
    const Image source = bench::gradientStill(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const Grade grade;
    PixelBuffer output(source.width(), source.height());
    for (auto _ : state) {
        context.render(loader.applyHalation(source, grade.edits), output);
        benchmark::DoNotOptimize(output.rgba.data());
    }
}

void BM_GlowsOneThread(benchmark::State& state) {
    LutLoader loader;
    const auto context = RenderContext::create(RenderContext::Options{loader.sharedContext()->options().workingFormat, 1});
    renderGlows(state, loader, *context);
}
BENCHMARK(BM_GlowsOneThread)->Args({3840, 2160})->Unit(benchmark::kMillisecond)->UseRealTime();

// The same glows on every thread: what the band layouts of their small
// images and the waits between their passes cost beside the one-thread work.
void BM_Glows(benchmark::State& state) {
    LutLoader loader;
    renderGlows(state, loader, *loader.sharedContext());
}
BENCHMARK(BM_Glows)->Args({3840, 2160})->Unit(benchmark::kMillisecond)->UseRealTime();

// The first frame of a fresh context: a new loader's context renders the graded
// 4K still once, with an empty buffer pool, as the editor's first frame of a
// photo or a clip does. Compare with BM_FullChain/3840/2160, a steady frame.
void BM_FullChainFirstFrame(benchmark::State& state) {
    const Image source = bench::gradientStill(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const Grade grade;
    PixelBuffer output(source.width(), source.height());
    for (auto _ : state) {
        LutLoader loader;
        loader.sharedContext()->render(graded(loader, source, grade), output);
        benchmark::DoNotOptimize(output.rgba.data());
        state.PauseTiming(); // the pool's buffers are freed outside the measured frame
        loader.purgeContext();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FullChainFirstFrame)->Args({3840, 2160})->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
