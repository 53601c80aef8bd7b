// Analysing a 10-second 1080p30 clip for stabilisation, decoding included,
// against the clip's own running time: the ratio above 1 is how many times
// faster than real time the analysis runs.
#include "Platform/Media/Asset.h"
#include "Platform/Media/MediaWriter.h"
#include "Stabilization/StabilizationAnalyzer.h"
#include "Stabilization/MotionEstimator.h"
#include "Stabilization/StabilizationFrameSource.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <random>
#include <vector>

namespace {

// Times the stabilisation analysis at three levels: the whole run on a clip, reading that clip
// alone, and one motion estimate between two pictures held in memory. The first two share an
// encoded clip in the temp directory, which the first to run writes and the other then finds
// there. The clip's frames and the in-memory pair are windows cut from a generated texture, so no
// footage is needed. Preparing the input stays outside the timed loops.
constexpr int kWidth = 1920, kHeight = 1080, kFrames = 300, kMargin = 64;

// One large texture of soft blobs; each frame is a window into it along a
// shaky path, so the content is rich and the motion known.
std::vector<std::uint8_t> texture(int w, int h) {
    // The fixed seed gives the same texture on every run with a given standard library, so timings
    // compare like with like.
    std::mt19937 random(3);
    std::uniform_real_distribution<double> x(0, w), y(0, h), sigma(2.5, 6), amp(-90, 90);
    std::vector<float> luma(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 128.0f);
    // One blob per 300 pixels, so the clip's 2048 × 1208 texture gets 8,246. Overlapping blobs add
    // up in float and are clamped only at the end, so no sum is cut off halfway.
    for (int i = 0; i < w * h / 300; ++i) {
        const double cx = x(random), cy = y(random), s = sigma(random), a = amp(random);
        // At three sigma the weight is exp(-4.5), about 0.011, so cutting a blob there leaves an
        // edge of about one grey level at most. The max and min keep blobs near the border inside
        // the array.
        for (int py = std::max(0, static_cast<int>(cy - 3 * s)); py <= std::min(h - 1, static_cast<int>(cy + 3 * s)); ++py)
            for (int px = std::max(0, static_cast<int>(cx - 3 * s)); px <= std::min(w - 1, static_cast<int>(cx + 3 * s)); ++px)
                luma[static_cast<std::size_t>(py) * static_cast<std::size_t>(w) + static_cast<std::size_t>(px)] +=
                    static_cast<float>(a * std::exp(-((px - cx) * (px - cx) + (py - cy) * (py - cy)) / (2 * s * s)));
    }
    std::vector<std::uint8_t> out(luma.size());
    // Clamping comes before the narrowing, or a sum of 260 would wrap round to 4. The bounds are
    // long because lround returns long and clamp takes a single type.
    for (std::size_t i = 0; i < luma.size(); ++i) out[i] = static_cast<std::uint8_t>(std::clamp(std::lround(luma[i]), 0L, 255L));
    return out;
}

std::filesystem::path writeClip() {
    const auto file = std::filesystem::temp_directory_path() / "tintwell-stabilization-bench.mp4";
    // Existence is the only test, so delete the old clip after changing the texture, the path or
    // the encoder settings.
    if (std::filesystem::exists(file)) return file;
    const int tw = kWidth + 2 * kMargin, th = kHeight + 2 * kMargin;
    const auto big = texture(tw, th);
    // The local int tw does not get in the way here: a name before :: is looked up among
    // namespaces and types only.
    auto writer = tw::MediaWriter::make(file);
    if (!writer) return {};
    tw::VideoEncoderSettings video;
    video.codec = tw::VideoCodec::h264;
    video.width = kWidth;
    video.height = kHeight;
    video.frameDuration = tw::MediaTime::make(1, 30);
    video.averageBitRate = 20'000'000;
    video.preset = "ultrafast";
    auto input = (*writer)->addVideoInput(video);
    if (!input || !(*writer)->startWriting()) return {};
    (*writer)->startSession(tw::MediaTime::zero);
    tw::MediaPixelBuffer frame = tw::MediaPixelBuffer::make(tw::MediaPixelFormat::nv12, kWidth, kHeight);
    // Neutral chroma makes the picture grey. It is set once, since the loop below rewrites only
    // the luma plane of this one buffer.
    std::fill(frame.planes[1].begin(), frame.planes[1].end(), std::uint8_t{128});
    for (int j = 0; j < kFrames; ++j) {
        const double t = j;
        // The window must stay within 0 to 128 across and down, or the copy leaves the texture.
        // Here ox starts at 19 and runs from 2 (frame 9) to 126 (frame 291), while oy stays within
        // 44 to 84; a larger swing or more frames needs a wider margin.
        const int ox = kMargin + static_cast<int>(std::lround(20 * std::sin(2 * std::numbers::pi * 0.31 * t) + 0.3 * t - 45));
        const int oy = kMargin + static_cast<int>(std::lround(20 * std::sin(2 * std::numbers::pi * 0.23 * t + 2)));
        for (int y = 0; y < kHeight; ++y)
            std::copy_n(big.data() + static_cast<std::size_t>(y + oy) * static_cast<std::size_t>(tw) + static_cast<std::size_t>(ox),
                        kWidth, frame.row(0, y));
        if (!(*input)->append(frame, tw::MediaTime::make(j, 30))) return {};
    }
    if (!(*writer)->finishWriting()) return {};
    return file;
}

void BM_AnalyzeTenSeconds1080p30(benchmark::State& state) {
    const auto file = writeClip();
    // Two levels of failure: the optional is empty when no clip could be written, and its content
    // tests false when the clip would not open.
    const auto asset = file.empty() ? std::nullopt : std::optional(tw::Asset::open(file));
    if (!asset || !*asset) {
        state.SkipWithError("cannot write the benchmark clip");
        return;
    }
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        auto result = tw::StabilizationAnalyzer::analyze(**asset, std::nullopt, {}, {});
        // Overwritten on each pass, so it describes the whole benchmark only because the iteration
        // count is fixed at one.
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!result) state.SkipWithError(result.error().description().c_str());
        benchmark::DoNotOptimize(result);
    }
    const double clip = kFrames / 30.0;
    state.counters["clip_s"] = clip;
    state.counters["analysis_s"] = seconds;
    // For the 10-second clip, an analysis of 2.5 seconds gives 4.
    state.counters["x_realtime"] = clip / seconds;
}
BENCHMARK(BM_AnalyzeTenSeconds1080p30)->Unit(benchmark::kMillisecond)->Iterations(1);

// The reader's share: decoding and scaling to 640 × 360 alone.
void BM_ReadTenSeconds1080p30(benchmark::State& state) {
    const auto file = writeClip();
    const auto asset = file.empty() ? std::nullopt : std::optional(tw::Asset::open(file));
    if (!asset || !*asset) {
        state.SkipWithError("cannot write the benchmark clip");
        return;
    }
    for (auto _ : state) {
        // Opened inside the loop, so the cost of opening counts too, and each pass reads from a
        // new source.
        auto source = tw::StabilizationFrameSource::open(**asset, (*asset)->tracks().front(), {640, 360}, std::nullopt);
        if (!source) {
            state.SkipWithError("cannot read the benchmark clip");
            break;
        }
        int frames = 0;
        while (source->next()) ++frames;
        benchmark::DoNotOptimize(frames);
    }
}
BENCHMARK(BM_ReadTenSeconds1080p30)->Unit(benchmark::kMillisecond)->Iterations(1);

// One registration estimate at the analysis's working size; eight run side by side.
void BM_EstimateFramePair(benchmark::State& state) {
    const int w = 640, h = 360;
    const auto big = texture(w + 16, h + 16);
    const auto window = [&](int ox, int oy) {
        std::vector<std::uint8_t> out(static_cast<std::size_t>(w * h));
        for (int y = 0; y < h; ++y)
            std::copy_n(big.data() + static_cast<std::size_t>((y + oy) * (w + 16) + ox), w, out.data() + y * w);
        return out;
    };
    // The second window lies 3 pixels right of and 2 above the first, so the content appears to
    // move 3 left and 2 down. Offsets must stay within 0 to 16, the texture's surplus over the
    // window.
    const auto a = window(8, 8), b = window(11, 6);
    const tw::MotionEstimator estimator;
    for (auto _ : state)
        benchmark::DoNotOptimize(estimator.estimate({a.data(), w, h, static_cast<std::size_t>(w)},
                                                    {b.data(), w, h, static_cast<std::size_t>(w)}));
}
BENCHMARK(BM_EstimateFramePair)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
