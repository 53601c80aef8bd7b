// The render chain's look stage (LutLoader::applyCoreImageLUT) on a 3840x2160
// still with a 33-point cube, rendered by a loader's own context. The FFmpeg
// reference for the same work is bench/lut-vs-ffmpeg, which prints the ratio.
#include "Rendering/LutLoader.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

using namespace tw;

CubeData warmLook(int n) {
    CubeData cube;
    cube.name = "Bench Warm";
    cube.dimension = n;
    std::vector<float> table;
    table.reserve(static_cast<std::size_t>(n) * n * n * 4);
    for (int b = 0; b < n; ++b)
        for (int g = 0; g < n; ++g)
            for (int r = 0; r < n; ++r) {
                const float fr = float(r) / float(n - 1), fg = float(g) / float(n - 1), fb = float(b) / float(n - 1);
                table.insert(table.end(), {std::min(1.0f, std::pow(fr, 0.9f) * 1.03f), std::pow(fg, 1.02f),
                                           std::pow(fb, 1.1f) * 0.95f, 1.0f});
            }
    cube.data = std::make_shared<const std::vector<float>>(std::move(table));
    return cube;
}

Image uhdStill() {
    PixelBuffer pixels(3840, 2160);
    for (int y = 0; y < pixels.height; ++y)
        for (int x = 0; x < pixels.width; ++x) {
            float* p = pixels.pixel(x, y);
            p[0] = float(x) / float(pixels.width);
            p[1] = float(y) / float(pixels.height);
            p[2] = 0.5f + 0.5f * std::sin(float(x + y) * 0.01f);
            p[3] = 1.0f;
        }
    return Image::fromPixels(std::move(pixels), true);
}

void BM_LookStage4K(benchmark::State& state) {
    LutLoader loader;
    const auto context = loader.sharedContext();
    const Image still = uhdStill();
    const FilterData look = LutLoader::makeFilterData(warmLook(33));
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
