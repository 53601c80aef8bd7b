// The finishing pass's stages one at a time on a 1920x1080 preview frame, each
// built and rendered per iteration as the preview does (graph building, payload
// preparation and the render through a shared context). Time is the real time
// per frame; MP/s the frame's pixels over that time. A 30 fps preview leaves
// 33 ms for the whole chain, so each stage here should take a few ms at most.
#include "Platform/Image/KernelRegistry.h"
#include "Platform/Image/PixelFormatRounding.h"
#include "Platform/Image/RenderContext.h"
#include "Rendering/Adjustments/AdjustmentKernels.h"
#include "Rendering/Finishing/AssetImages.h"
#include "Rendering/Finishing/FilmGrainPass.h"
#include "Rendering/Finishing/FinishingKernels.h"
#include "Rendering/Finishing/GrainLayerParameters.h"
#include "Rendering/FinishingPass.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

using namespace tw;

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

// Every hue at many levels and saturations, with a little extended range, so
// branchy code sees the mix of a real picture.
Image makeFrame(int width, int height) {
    PixelBuffer pixels(width, height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                float* p = pixels.pixel(x, y);
                const float u = float(x) / width, v = float(y) / height;
                p[0] = 1.1f * u * (0.6f + 0.4f * std::sin(17.0f * v + 3.0f * u));
                p[1] = v * (0.5f + 0.5f * std::cos(11.0f * u));
                p[2] = 0.5f + 0.5f * std::sin(float(x + 2 * y) * 0.013f);
                p[3] = 1.0f;
            }
        return Image::fromPixels(std::move(pixels), true);
}

const Image& previewFrame() {
    static const Image frame = makeFrame(kWidth, kHeight);
    return frame;
}

// A 2.39:1 crop of the preview: the scratch overlay (made at 1920x1080) must be
// fitted to it.
const Image& croppedFrame() {
    static const Image frame = makeFrame(kWidth, 804);
    return frame;
}

// The preview's context (all cores), or one thread for a steadier per-core
// figure on a busy machine.
const std::shared_ptr<RenderContext>& context(bool oneThread) {
    static const auto shared = RenderContext::create();
    static const auto single = RenderContext::create({.threadCount = 1});
    return oneThread ? single : shared;
}

EditCollection effect(EditOption option, double intensity) {
    EditCollection e;
    e.option = option;
    e.intensity = intensity;
    return e;
}

HSLAdjustments hslGrade() {
    HSLAdjustments hsl;
    hsl.bands[HSLBand::orange] = {8, -20, 10};
    hsl.bands[HSLBand::green] = {-15, 30, -10};
    hsl.bands[HSLBand::blue] = {5, 25, -20};
    return hsl;
}

CurvePointsByChannel curvesGrade() {
    CurvePointsByChannel curves = defaultCurves();
    curves[CurveChannel::rgb] = {CurvePoint(0, 0.03), CurvePoint(0.25, 0.2), CurvePoint(0.75, 0.82), CurvePoint(1, 1)};
    curves[CurveChannel::blue] = {CurvePoint(0, 0.05), CurvePoint(0.5, 0.47), CurvePoint(1, 0.97)};
    return curves;
}

ColorWheelsAdjustments wheelsGrade() {
    ColorWheelsAdjustments wheels;
    wheels.shadows = {210, 30, -5};
    wheels.midtones = {40, 10, 0};
    wheels.highlights = {50, 25, 8};
    return wheels;
}

struct Stage {
    std::vector<EditCollection> edits;
    std::optional<HSLAdjustments> hsl;
    std::optional<CurvePointsByChannel> curves;
    std::optional<ColorWheelsAdjustments> wheels;
    bool linear = false; // the curves in linear light, as for an HDR clip
};

void runStage(benchmark::State& state, const Stage& stage, const Image& input = previewFrame()) {
    PixelBuffer output(input.width(), input.height());
    std::int64_t frame = 0;
    for (auto _ : state) {
        const auto image =
            applyFinishingPass({}, input, stage.edits, stage.hsl, stage.curves, stage.linear, stage.wheels, frame++, false);
        context(state.range(0) != 0)->render(*image, output);
        benchmark::DoNotOptimize(output.rgba.data());
    }
    state.counters["MP/s"] =
        benchmark::Counter(double(input.width()) * input.height() / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_HSL(benchmark::State& state) { runStage(state, {.hsl = hslGrade()}); }
void BM_Curves(benchmark::State& state) { runStage(state, {.curves = curvesGrade()}); }
void BM_CurvesLinear(benchmark::State& state) { runStage(state, {.curves = curvesGrade(), .linear = true}); }
void BM_ColorWheels(benchmark::State& state) { runStage(state, {.wheels = wheelsGrade()}); }
void BM_HSLCurvesWheels(benchmark::State& state) {
    runStage(state, {.hsl = hslGrade(), .curves = curvesGrade(), .wheels = wheelsGrade()});
}

void BM_Grain(benchmark::State& state) {
    EditCollection grain = effect(EditOption::grain, 60);
    grain.size = 0.5f;
    grain.glow = 2.5f; // colour grain 0.5
    runStage(state, {.edits = {grain}});
}

// The finishing stages of the full render chain together: one fused pass.
void BM_HSLCurvesWheelsGrain(benchmark::State& state) {
    EditCollection grain = effect(EditOption::grain, 60);
    grain.size = 0.5f;
    grain.glow = 2.5f;
    runStage(state, {.edits = {grain}, .hsl = hslGrade(), .curves = curvesGrade(), .wheels = wheelsGrade()});
}

void BM_Scratch(benchmark::State& state) { runStage(state, {.edits = {effect(EditOption::scratch, 50)}}); }
void BM_ScratchFitted(benchmark::State& state) {
    runStage(state, {.edits = {effect(EditOption::scratch, 50)}}, croppedFrame());
}

void BM_MotionBlur(benchmark::State& state) {
    EditCollection motion = effect(EditOption::motion, 60);
    motion.blurMode = static_cast<BlurMode>(state.range(1));
    motion.direction = 12.5;
    motion.blurRadius = 0.25f;
    runStage(state, {.edits = {motion}});
}

// A point kernel alone over a 4K frame on one thread, in the fused program's
// spans of 1024 pixels, from one row of half-exact pixels (as a node's
// rounded result reaches the next kernel) kept in cache: the kernel's own
// arithmetic, without the graph, the rounding or the memory traffic around it.
void runPointKernel(benchmark::State& state, const std::string& name, const KernelParams& params,
                    const void* payload = nullptr) {
    constexpr int width = 3840, height = 2160, span = 1024;
    std::vector<float> row(4 * width), out(row.size());
    for (int x = 0; x < width; ++x) {
        const float u = float(x) / width;
        float* p = row.data() + 4 * x;
        p[0] = 1.1f * u * (0.6f + 0.4f * std::sin(3.0f * u));
        p[1] = 0.5f + 0.5f * std::cos(11.0f * u);
        p[2] = 0.5f + 0.5f * std::sin(float(x) * 0.013f);
        p[3] = 1.0f;
    }
    roundToHalf(row.data(), row.size());
    const PointKernel& kernel = KernelRegistry::shared().entry(name).point;
    for (auto _ : state) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; x += span) {
                const float* in[] = {row.data() + 4 * x};
                kernel(in, out.data() + 4 * x, std::min(span, width - x), x, y, {width, height}, params, payload);
            }
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["MP/s"] =
        benchmark::Counter(double(width) * height / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_GrainKernel(benchmark::State& state) {
    const std::optional<Image> plate = grainPlate();
    if (!plate) {
        state.SkipWithError("no grain plate: run the benchmark where the build put it, beside its resources");
        return;
    }
    finishing::registerFilmGrainKernel();
    const KernelParams params = grainLayerParameters(7, 30, 0.5f, 0.5f, 3840, 2160, FilmGrainRecipe::standard()).kernelParams();
    const finishing::FilmGrainPass pass = finishing::FilmGrainPass::make(params, plate->node().pixels);
    runPointKernel(state, finishing::kFilmGrainKernel, params, &pass);
}

void BM_VignetteKernel(benchmark::State& state) {
    registerAdjustmentKernels();
    runPointKernel(state, kernel::vignette, {{"params", Float2{0.2f, 0.6f}}});
}

void BM_HighlightKernel(benchmark::State& state) {
    registerAdjustmentKernels();
    runPointKernel(state, kernel::highlightAdjust, {{"amount", 0.2f}});
}

BENCHMARK(BM_GrainKernel)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_VignetteKernel)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_HighlightKernel)->Unit(benchmark::kMillisecond)->UseRealTime();

// single:0 renders on all cores (the preview), single:1 on one thread.
void perStage(benchmark::internal::Benchmark* b) {
    b->ArgName("single")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
}
BENCHMARK(BM_HSL)->Apply(perStage);
BENCHMARK(BM_Curves)->Apply(perStage);
BENCHMARK(BM_CurvesLinear)->Apply(perStage);
BENCHMARK(BM_ColorWheels)->Apply(perStage);
BENCHMARK(BM_HSLCurvesWheels)->Apply(perStage);
BENCHMARK(BM_Grain)->Apply(perStage);
BENCHMARK(BM_HSLCurvesWheelsGrain)->Apply(perStage);
BENCHMARK(BM_Scratch)->Apply(perStage);
BENCHMARK(BM_ScratchFitted)->Apply(perStage);
// The blur's kinds by raw value: motion 0, zoom 1, spin 2.
BENCHMARK(BM_MotionBlur)
    ->ArgNames({"single", "mode"})
    ->ArgsProduct({{0, 1}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

BENCHMARK_MAIN();
