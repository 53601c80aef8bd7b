// The look stage on a UHD still: the colour cube in BT.709, faded by a colour
// matrix that scales alpha, composited over the input, inside one Core Image
// step. Reference for comparison: FFmpeg's lut3d filter on the same frame
// (ffmpeg -f rawvideo -pix_fmt gbrpf32le ... -vf lut3d=look.cube:interp=trilinear).
#include "Platform/Image/ColorCubeFilter.h"
#include "Platform/Image/Filters.h"
#include "Platform/Image/RenderContext.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <thread>

namespace {

using namespace tw;

constexpr int kWidth = 3840;
constexpr int kHeight = 2160;
constexpr int kCube = 33;

// A look with some curvature in every channel (so no lookup is trivially linear).
std::shared_ptr<const std::vector<float>> makeLook(int n) {
    // Four floats per grid point: 33 points a side give 33 * 33 * 33 * 4 = 143,748. The cast comes
    // first so that the whole product is computed in size_t.
    auto table = std::make_shared<std::vector<float>>(static_cast<std::size_t>(n) * n * n * 4);
    std::size_t i = 0;
    // Entries are appended through i, so the loop nesting is the table layout: red varies fastest
    // and blue slowest, with entry (r, g, b) starting at 4 * (r + n * (g + n * b)).
    for (int b = 0; b < n; ++b)
        for (int g = 0; g < n; ++g)
            for (int r = 0; r < n; ++r) {
                // Dividing by n - 1 puts the last grid point exactly at 1; n must be at least 2,
                // or this is 0 / 0.
                const float fr = float(r) / float(n - 1), fg = float(g) / float(n - 1), fb = float(b) / float(n - 1);
                (*table)[i++] = std::pow(fr, 0.9f) * 0.95f + 0.03f * fb;
                (*table)[i++] = fg * fg * 0.2f + fg * 0.8f;
                (*table)[i++] = std::sqrt(fb) * 0.7f + 0.3f * fb + 0.02f * fr;
                (*table)[i++] = 1.0f;
            }
    return table;
}

Image makeStill() {
    PixelBuffer pixels(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            float* p = pixels.pixel(x, y);
            // Red runs from -0.02 to about 1.08, so the look also meets input on both sides of the
            // 0 to 1 range its table is built over.
            p[0] = float(x) / kWidth * 1.1f - 0.02f;
            p[1] = float(y) / kHeight;
            // Diagonal waves within 0 to 1, repeating about every 628 pixels of x + y.
            p[2] = 0.5f + 0.5f * std::sin(float(x + y) * 0.01f);
            p[3] = 1.0f;
        }
    return Image::fromPixels(std::move(pixels), true);
}

Image lookStage(const Image& input, const ColorCubeFilter& look, float intensity) {
    const Image inputs[] = {input};
    return coreImageStep(inputs, input.size(), PixelFormat::unspecified, ColorSpace::itur709,
                         AlphaType::nonPremultiplied, [&](std::span<const Image> in) -> std::optional<Image> {
                             const Image looked = look.apply(in[0], ColorSpace::itur709);
                             // Only alpha is scaled. Over the opaque still, intensity 0.8 mixes
                             // 80% looked with 20% input: 0.5 over 0.4 gives 0.48.
                             const Image faded = filters::colorMatrix(looked, {1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0},
                                                                      {0, 0, 0, intensity}, {0, 0, 0, 0});
                             return filters::sourceOver(faded, in[0]);
                         });
}

void runLook(benchmark::State& state, RenderContext::Options options) {
    // Static, so the still and the cube are made on the first run and shared by every later one.
    static const Image still = makeStill();
    static const ColorCubeFilter look = *ColorCubeFilter::make(kCube, makeLook(kCube));
    // The graph, context and output buffer are set up ahead of the loop, which leaves only the
    // render call timed.
    const Image graph = lookStage(still, look, 0.8f);
    auto context = RenderContext::create(options);
    PixelBuffer out(kWidth, kHeight);
    for (auto _ : state) {
        context->render(graph, out);
        benchmark::DoNotOptimize(out.rgba.data());
    }
    // The rate multiplies by the iteration count: 8.29 Mpix a frame at 50 ms each reads about 166.
    state.counters["Mpix/s"] = benchmark::Counter(double(kWidth) * kHeight * 1e-6, benchmark::Counter::kIsIterationInvariantRate);
    // A thread count of 0 is reported as the hardware's concurrency, which may itself be 0 where
    // unknown.
    state.counters["threads"] = options.threadCount > 0 ? options.threadCount : std::thread::hardware_concurrency();
}

void BM_LookStageUHD(benchmark::State& state) { runLook(state, {}); }
void BM_LookStageUHD_Float32(benchmark::State& state) { runLook(state, {PixelFormat::rgba32Float, 0}); }
void BM_LookStageUHD_Threads(benchmark::State& state) {
    runLook(state, {PixelFormat::rgba16Float, static_cast<int>(state.range(0))});
}

// Wall time, because the default CPU time covers the calling thread alone and would miss work on
// others.
BENCHMARK(BM_LookStageUHD)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LookStageUHD_Float32)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LookStageUHD_Threads)->Arg(1)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
