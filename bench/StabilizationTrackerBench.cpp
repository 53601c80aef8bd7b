// Tracking 2,400 points frame to frame at 640×360, the analysis's working size:
// the per-frame cost the stabilisation analysis pays for its point tracks.
#include "Stabilization/Pyramid.h"
#include "Stabilization/StabilizationPointTracker.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace {

constexpr int kWidth = 640, kHeight = 360;

// A field of soft blobs moved by a whole frame's pan; corners everywhere.
tw::MediaPixelBuffer texturedFrame(double dx, double dy) {
    std::mt19937 random(11);
    std::uniform_real_distribution<double> x(-40, kWidth + 40), y(-40, kHeight + 40), sigma(1.6, 3.5), amp(-90, 90);
    std::vector<double> luma(static_cast<std::size_t>(kWidth * kHeight), 128.0);
    for (int i = 0; i < kWidth * kHeight / 40; ++i) {
        const double cx = x(random) + dx, cy = y(random) + dy, s = sigma(random), a = amp(random);
        for (int py = std::max(0, static_cast<int>(cy - 4 * s)); py <= std::min(kHeight - 1, static_cast<int>(cy + 4 * s)); ++py)
            for (int px = std::max(0, static_cast<int>(cx - 4 * s)); px <= std::min(kWidth - 1, static_cast<int>(cx + 4 * s)); ++px)
                luma[static_cast<std::size_t>(py * kWidth + px)] += a * std::exp(-((px - cx) * (px - cx) + (py - cy) * (py - cy)) / (2 * s * s));
    }
    tw::MediaPixelBuffer buffer = tw::MediaPixelBuffer::make(tw::MediaPixelFormat::nv12, kWidth, kHeight);
    for (int py = 0; py < kHeight; ++py)
        for (int px = 0; px < kWidth; ++px)
            buffer.row(0, py)[px] = static_cast<std::uint8_t>(std::clamp(std::lround(luma[static_cast<std::size_t>(py * kWidth + px)]), 0L, 255L));
    return buffer;
}

// Alternates two frames 1.3 px apart, so every call tracks the full set.
void BM_TrackFrameToFrame(benchmark::State& state) {
    const std::array frames{texturedFrame(0, 0), texturedFrame(1.3, -0.6)};
    std::array<tw::Pyramid, 2> pyramids{*tw::Pyramid::make(frames[0]), *tw::Pyramid::make(frames[1])};
    tw::StabilizationPointTracker tracker;
    for (int warm = 0; warm < 8; ++warm) tracker.track(frames[warm % 2], std::nullopt, pyramids[warm % 2]);
    std::size_t i = 0, points = 0;
    for (auto _ : state) {
        const auto result = tracker.track(frames[i % 2], std::nullopt, pyramids[i % 2]);
        points += result.points.size();
        benchmark::DoNotOptimize(result.points.data());
        ++i;
    }
    state.counters["points"] = benchmark::Counter(static_cast<double>(points) / static_cast<double>(std::max<std::size_t>(i, 1)));
}
BENCHMARK(BM_TrackFrameToFrame)->Unit(benchmark::kMillisecond);

// The pyramid the driver builds for every analysed frame.
void BM_BuildPyramid(benchmark::State& state) {
    const auto frame = texturedFrame(0, 0);
    for (auto _ : state) benchmark::DoNotOptimize(tw::Pyramid::make(frame));
}
BENCHMARK(BM_BuildPyramid)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
