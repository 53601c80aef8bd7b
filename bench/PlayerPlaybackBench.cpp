// How fast the player's decode-ahead hands out frames when the clock never
// has to wait for them: a clip played frame by frame on a test clock that
// steps one frame as soon as the frame showing then is decoded and converted
// to the editor's 8-bit BGRA. Reported as frames per second (the clips run at
// 30) and as CPU seconds per second of video, the share of a core playback
// takes at its own rate.
//
// PausedSeek4KHEVC10: a paused player of a 10-bit HEVC 4K clip, on the live
// clock, seeked exactly to frames across the clip, each after the last one
// showed: the milliseconds from the seek until its frame is in the output
// (every seek decodes from the keyframe before it, so this is the decoder's
// throughput as a paused scrub meets it).
#include "ClipFactory.h"

#include "Platform/Dependencies/TestClock.h"
#include "Platform/Media/MediaPlayer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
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

// The filmstrip benchmark's clip: six seconds, one keyframe.
std::filesystem::path hevc10Clip() {
    const auto file = std::filesystem::temp_directory_path() / "tw-filmstrip-bench-4k.mov";
    test::ClipSpec recipe = test::shakyClip(3840, 2160, 180);
    recipe.codec = VideoCodec::hevc;
    recipe.bitDepth = 10;
    return test::clipWrittenOnceInChild(file, recipe);
}

void BM_PausedSeek4KHEVC10(benchmark::State& state) {
    const auto path = hevc10Clip();
    if (path.empty()) return state.SkipWithError("cannot write the clip");
    using Clock = std::chrono::steady_clock;
    const double targets[] = {0.5, 1.5, 2.5, 3.5, 4.5, 5.5};
    double milliseconds = 0, worst = 0;
    int seeks = 0;
    for (auto _ : state) {
        MediaPlayer player(nullptr);
        auto item = PlayerItem::make(path);
        if (!item) return state.SkipWithError("cannot open the clip");
        auto output = std::make_shared<PlayerItemVideoOutput>(VideoOutputSettings{.pixelFormat = MediaPixelFormat::bgra8});
        (*item)->add(output);
        player.replaceCurrentItem(*item);
        if (!output->waitForPixelBuffer(MediaTime::zero, std::chrono::seconds(20))) return state.SkipWithError("no first frame");
        for (const double seconds : targets) {
            const MediaTime target = MediaTime::make(static_cast<std::int64_t>(seconds * 30), 30);
            const auto start = Clock::now();
            player.seek(target, MediaTime::zero, MediaTime::zero);
            if (!output->waitForPixelBuffer(target, std::chrono::seconds(20))) return state.SkipWithError("a seek showed nothing");
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            milliseconds += ms;
            worst = std::max(worst, ms);
            ++seeks;
        }
    }
    state.counters["seek_ms"] = milliseconds / seeks;
    state.counters["worst_seek_ms"] = worst;
}

BENCHMARK(BM_Playback1080p)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_Playback4K)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_PausedSeek4KHEVC10)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

} // namespace

BENCHMARK_MAIN();
