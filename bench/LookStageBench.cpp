// The render chain's look stage (LutLoader::applyCoreImageLUT) on a 3840x2160
// still with a 33-point cube, rendered by a loader's own context. The FFmpeg
// reference for the same work is bench/lut-vs-ffmpeg, which prints the ratio.
#include "BenchStills.h"
#include "Rendering/LutLoader.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

using namespace tw;

void BM_LookStage4K(benchmark::State& state) {
    LutLoader loader;
    const auto context = loader.sharedContext();
    const Image still = bench::gradientStill(3840, 2160);
    const FilterData look = LutLoader::makeFilterData(bench::curvedLook(33));
    const double intensity = static_cast<double>(state.range(0));
    PixelBuffer output(still.width(), still.height());
    for (auto _ : state) {
        context->render(LutLoader::applyCoreImageLUT(still, look, intensity), output);
        benchmark::DoNotOptimize(output.rgba.data());
    }
    state.counters["MP/s"] = benchmark::Counter(double(still.width()) * still.height() / 1e6,
                                                benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_LookStage4K)->Arg(100)->Arg(65)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
