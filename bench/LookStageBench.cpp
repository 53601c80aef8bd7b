// The render chain's look stage (LutLoader::applyCoreImageLUT) on a 3840x2160
// still with a 33-point cube, rendered by a loader's own context. The FFmpeg
// reference for the same work is bench/lut-vs-ffmpeg, which prints the ratio.
#include "BenchStills.h"
#include "Platform/Image/HalfPixelRows.h"
#include "Platform/Image/ParallelTiles.h"
#include "Rendering/LutLoader.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

using namespace tw;

// Renders the look over `still` through a loader's own context, frame after
// frame, into floats or (`halves`) into halves, as tintwell-render does.
void renderLook(benchmark::State& state, const Image& still, bool halves = false) {
    LutLoader loader;
    const auto context = loader.sharedContext();
    const FilterData look = LutLoader::makeFilterData(bench::curvedLook(33));
    const double intensity = static_cast<double>(state.range(0));
    PixelBuffer output(still.width(), still.height());
    HalfPixelBuffer halfOutput = HalfPixelBuffer::unfilled(halves ? still.width() : 0, halves ? still.height() : 0);
    std::fill(halfOutput.rgba.begin(), halfOutput.rgba.end(), std::uint16_t{0});
    if (halves) output = PixelBuffer();
    for (auto _ : state) {
        const Image graded = LutLoader::applyCoreImageLUT(still, look, intensity);
        if (!halves) {
            context->render(graded, output);
            benchmark::DoNotOptimize(output.rgba.data());
        } else if (!context->renderHalves(graded, halfOutput)) {
            state.SkipWithError("the look's pixels are not halves");
            break;
        }
        benchmark::DoNotOptimize(halfOutput.rgba.data());
    }
    state.counters["MP/s"] = benchmark::Counter(double(still.width()) * still.height() / 1e6,
                                                benchmark::Counter::kIsIterationInvariantRate);
}

void BM_LookStage4K(benchmark::State& state) { renderLook(state, bench::gradientStill(3840, 2160)); }
BENCHMARK(BM_LookStage4K)->Arg(100)->Arg(65)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same look over the still kept as half floats, as a photo export keeps
// its full-size decode: the pass reads 8 bytes a pixel instead of 16.
void BM_LookStageHalfSource4K(benchmark::State& state) {
    const Image floats = bench::gradientStill(3840, 2160);
    renderLook(state, Image::fromRows(std::make_shared<const HalfPixelRows>(*floats.node().pixels), true));
}
BENCHMARK(BM_LookStageHalfSource4K)->Arg(100)->Arg(65)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same into halves, as tintwell-render writes them: 8 bytes a pixel read
// and 8 written, where a float output writes 16.
void BM_LookStageHalfSourceIntoHalves4K(benchmark::State& state) {
    const Image floats = bench::gradientStill(3840, 2160);
    renderLook(state, Image::fromRows(std::make_shared<const HalfPixelRows>(*floats.node().pixels), true), true);
}
BENCHMARK(BM_LookStageHalfSourceIntoHalves4K)->Arg(100)->Arg(65)->Unit(benchmark::kMillisecond)->UseRealTime();

// The bound of a float RGBA pass on this machine: a 4K frame copied band by
// band over the render pool, as a pass reads one frame and writes another.
// "GB/s" counts the bytes read and written; "pass MP/s" divides by the 32
// bytes a pass moves for each pixel (16 in, 16 out), the most any pass over
// float frames could reach, whatever its arithmetic.
void BM_ParallelCopy4K(benchmark::State& state) {
    const int width = 3840, height = 2160;
    const PixelBuffer from = PixelBuffer(width, height);
    PixelBuffer to(width, height);
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4 * sizeof(float);
    for (auto _ : state) {
        forEachBand({width, height}, 0, [&](int first, int end) {
            std::memcpy(to.pixel(0, first), from.pixel(0, first), static_cast<std::size_t>(end - first) * rowBytes);
        });
        benchmark::DoNotOptimize(to.rgba.data());
    }
    const double pixels = double(width) * height;
    state.counters["GB/s"] = benchmark::Counter(pixels * 32 / 1e9, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["pass MP/s"] = benchmark::Counter(pixels / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ParallelCopy4K)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
