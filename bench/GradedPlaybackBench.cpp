// Graded playback as the editor shows it: a 4K 30 fps clip played on the
// program's own clock through the editor's graded composition with every tool
// on (the look, every basic adjustment, halation, bloom, grain, HSL, curves and
// colour wheels), into the editor's player view in a 1280x720 window on the
// offscreen platform, with the program's heap policy. The counter is what the view really painted: distinct
// frames presented per second over 10 s (the target is at least 29), beside
// the frames the player's decoding dropped for being late.
#include "BenchStills.h"
#include "ClipFactory.h"

#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/View/VideoPlayerView.h"
#include "Platform/Foundation/ProcessHeap.h"
#include "Platform/Media/MediaPlayer.h"
#include "Rendering/LutLoader.h"
#include "Video/GradedVideoComposition.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>

namespace {

using namespace tw;

// Twelve seconds: the 10 measured begin once the first frame shows.
constexpr int kFrames = 360;
constexpr int kMeasuredMilliseconds = 10'000;

std::filesystem::path sourceClip() {
    const auto file = std::filesystem::temp_directory_path() / "tw-graded-playback-bench-4k.mov";
    test::ClipSpec recipe = test::shakyClip(3840, 2160, kFrames);
    return test::clipWrittenOnceInChild(file, recipe);
}

VideoGrade everyTool() {
    VideoGrade grade;
    for (EditOption option : adjustmentOptions()) {
        if (option == EditOption::source || option == EditOption::hsl || option == EditOption::colorWheels ||
            option == EditOption::colorCurves)
            continue;
        grade.edits.push_back({.option = option, .intensity = 20, .size = 0.6f});
    }
    grade.edits.push_back({.option = EditOption::halation, .intensity = 50, .glow = 0.5f, .threshold = 0.5f});
    grade.edits.push_back({.option = EditOption::bloom, .intensity = 40, .glow = 0.5f, .threshold = 0.4f});
    grade.edits.push_back({.option = EditOption::grain, .intensity = 30, .glow = 2.3f, .size = 0.5f});
    grade.look = LutLoader::makeFilterData(bench::curvedLook(33));
    grade.filterIntensity = 80;
    grade.hslAdjustments = HSLAdjustments{{{HSLBand::orange, {10, 15, 5}}, {HSLBand::blue, {-20, 10, 0}}}};
    grade.colorCurves =
        CurvePointsByChannel{{CurveChannel::rgb, {CurvePoint(0, 0.02), CurvePoint(0.5, 0.55), CurvePoint(1, 1)}}};
    ColorWheelsAdjustments wheels;
    wheels.shadows = {200, 20, -5};
    wheels.highlights = {40, 15, 5};
    grade.colorWheels = wheels;
    return grade;
}

double processSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void BM_GradedPlayback4K(benchmark::State& state) {
    const auto path = sourceClip();
    if (path.empty()) return state.SkipWithError("cannot write the clip");
    auto loader = std::make_shared<LutLoader>();
    double presented = 0, seconds = 0, cpu = 0;
    for (auto _ : state) {
        MediaPlayer player(nullptr);
        auto item = PlayerItem::make(path);
        if (!item) return state.SkipWithError("cannot open the clip");
        GradedCompositionInput input;
        input.loader = loader;
        input.playerItem = *item;
        input.grade = everyTool();
        if (!buildGradedComposition(input)) return state.SkipWithError("no composition");
        auto output =
            std::make_shared<PlayerItemVideoOutput>(VideoOutputSettings{.pixelFormat = MediaPixelFormat::bgra8});
        (*item)->add(output);
        VideoPlayerView view;
        view.resize(1280, 720);
        view.show();
        view.follow(output);
        player.replaceCurrentItem(*item);
        player.play();

        QElapsedTimer watch;
        std::int64_t firstCount = -1;
        double cpuStart = 0;
        QEventLoop loop;
        QTimer poll;
        poll.setInterval(1);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (firstCount < 0) {
                if (view.presentedFrameCount() == 0) return;
                firstCount = view.presentedFrameCount();
                cpuStart = processSeconds();
                watch.start();
                return;
            }
            if (watch.elapsed() >= kMeasuredMilliseconds) loop.quit();
        });
        poll.start();
        QTimer::singleShot(60'000, &loop, &QEventLoop::quit);  // a player that never shows a frame
        loop.exec();
        if (firstCount < 0) return state.SkipWithError("no frame was shown");
        presented += static_cast<double>(view.presentedFrameCount() - firstCount);
        seconds += static_cast<double>(watch.elapsed()) / 1000.0;
        cpu += processSeconds() - cpuStart;
        player.pause();
        view.follow(nullptr);
    }
    state.counters["presented_fps"] = presented / seconds;
    state.counters["cpu_per_s"] = cpu / seconds;
    // CPU time of all threads per frame shown: what the frames cost, which other work on a shared machine
    // disturbs less than the rate.
    state.counters["cpu_ms_per_frame"] = presented > 0 ? 1000 * cpu / presented : 0;
}

BENCHMARK(BM_GradedPlayback4K)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    (void)ProcessHeap::returnFreedBlocksPromptly();  // the program's heap policy, as main() sets it
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
