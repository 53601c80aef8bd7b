// How fast the player's decode-ahead hands out frames when the clock never
// has to wait for them: a clip played frame by frame on a test clock that
// steps one frame as soon as the frame showing then is decoded and converted
// to the editor's 8-bit BGRA. Reported as frames per second (the clips run at
// 30) and as CPU seconds per second of video, the share of a core playback
// takes at its own rate.
#include "ClipFactory.h"

#include "Platform/Dependencies/TestClock.h"
#include "Platform/Media/MediaPlayer.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <filesystem>

namespace {

using namespace tw;

constexpr int kFrames = 90;
const MediaTime kFrame = MediaTime::make(1, 30);

std::filesystem::path benchClip(int width, int height) {
    const auto path = std::filesystem::temp_directory_path() /
                      ("tintwell-player-bench-" + std::to_string(width) + "x" + std::to_string(height) + ".mov");
    if (std::filesystem::exists(path)) return path;
    test::ClipSpec recipe;
    recipe.width = width;
    recipe.height = height;
    recipe.frameDuration = kFrame;
    recipe.frameCount = kFrames;
    if (!test::writeClip(path, recipe)) return {};
    return path;
}

double processSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void playback(benchmark::State& state, int width, int height) {
    const auto path = benchClip(width, height);
    if (path.empty()) return state.SkipWithError("cannot write the clip");
    std::int64_t frames = 0;
    double cpu = 0;
    for (auto _ : state) {
        auto clock = std::make_shared<TestClock>();
        MediaPlayer player(clock);
        auto item = PlayerItem::make(path);
        if (!item) return state.SkipWithError("cannot open the clip");
        auto output = std::make_shared<PlayerItemVideoOutput>(VideoOutputSettings{.pixelFormat = MediaPixelFormat::bgra8});
        (*item)->add(output);
        const double cpuStart = processSeconds();
        player.replaceCurrentItem(*item);
        player.play();
        for (int i = 0; i < kFrames; ++i) {
            const MediaTime now = player.currentTime();
            if (!output->waitForPixelBuffer(now, std::chrono::seconds(10))) return state.SkipWithError("no frame");
            const auto frame = output->copyPixelBuffer(now);
            benchmark::DoNotOptimize(frame);
            ++frames;
            clock->advance(std::chrono::nanoseconds(33'333'334));  // a frame, rounded up
        }
        cpu += processSeconds() - cpuStart;
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["cpu_per_video_s"] = cpu / (static_cast<double>(frames) * kFrame.seconds());
}

void BM_Playback1080p(benchmark::State& state) { playback(state, 1920, 1080); }
void BM_Playback4K(benchmark::State& state) { playback(state, 3840, 2160); }

BENCHMARK(BM_Playback1080p)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_Playback4K)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

BENCHMARK_MAIN();
