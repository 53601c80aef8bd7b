// A graded 1080p pro export per codec against the bare encoder: the same
// decode and the same encoder settings with no grade and no composition, in
// the same run. The "ratio" counter is graded time over bare time; the goal is
// at most 1.1. libx265 gets a shorter clip, since it dominates the run.
// "cpu_ratio" is the same for the CPU time of all threads, which other work on
// the machine disturbs less than the wall time. The encoder-only and per-stage
// benchmarks below tell the grade's costs apart from the encoder's.
#include "ClipFactory.h"

#include "Platform/Media/Asset.h"
#include "Platform/Media/MediaReader.h"
#include "Platform/Media/MediaWriter.h"
#include "Video/CompositionPixelTransfer.h"
#include "Video/ProExport.h"
#include "Video/ProExportFrameGrading.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <map>
#include <vector>

namespace {

using namespace tw;
using Clock = std::chrono::steady_clock;

std::filesystem::path benchFolder() {
    static const std::filesystem::path folder = [] {
        auto path = std::filesystem::temp_directory_path() / "tw-proexport-bench";
        std::filesystem::create_directories(path);
        return path;
    }();
    return folder;
}

const Asset& clip(int frames) {
    static std::map<int, Asset> clips;
    auto found = clips.find(frames);
    if (found != clips.end()) return found->second;
    const auto file = benchFolder() / ("source-" + std::to_string(frames) + ".mov");
    std::filesystem::remove(file);
    test::ClipSpec recipe;
    recipe.width = 1920;
    recipe.height = 1080;
    recipe.frameCount = frames;
    recipe.colorTags = {"ITU_R_709_2", "ITU_R_709_2", "ITU_R_709_2", false};
    if (!test::writeClip(file, recipe)) std::abort();
    return clips.emplace(frames, *Asset::open(file)).first->second;
}

VideoGrade benchGrade() {
    VideoGrade grade;
    grade.edits = {EditCollection{EditOption::exposure, 30}, EditCollection{EditOption::contrast, 20},
                   EditCollection{EditOption::saturation, 15}};
    return grade;
}

// CPU seconds of every thread of the process so far.
double processCpuSeconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

// Wall and CPU seconds of one run. Other work on the machine stretches the
// wall time of both runs unevenly; the CPU time shows what each run itself spent.
struct RunTime {
    double wall = 0;
    double cpu = 0;

    RunTime& operator+=(const RunTime& other) {
        wall += other.wall;
        cpu += other.cpu;
        return *this;
    }
};

class Stopwatch {
public:
    RunTime elapsed() const {
        return {std::chrono::duration<double>(Clock::now() - wall_).count(), processCpuSeconds() - cpu_};
    }

private:
    Clock::time_point wall_ = Clock::now();
    double cpu_ = processCpuSeconds();
};

// The encoder settings the export would use, so the bare run encodes alike.
VideoEncoderSettings bareSettings(ProExportCodec codec) {
    const ProExportVideoRequest request{codec, 1920, 1080,
                                        codec == ProExportCodec::proRes ? 0 : 16'000'000, false,
                                        MediaTime::make(1, 30), {"ITU_R_709_2", "ITU_R_709_2", "ITU_R_709_2", {}}};
    return makeProExportVideoSettings(request);
}

RunTime runBare(ProExportCodec codec, const Asset& asset, const std::filesystem::path& out) {
    std::filesystem::remove(out);
    const Stopwatch watch;
    auto reader = MediaReader::make(asset);
    const bool tenBit = codec == ProExportCodec::proRes;
    auto output = (*reader)->addVideoOutput(asset.tracks(MediaType::video).front().trackID,
                                            {tenBit ? MediaPixelFormat::yuv420p10 : MediaPixelFormat::yuv420p, 0, 0});
    auto writer = MediaWriter::make(out, MediaFileType::quickTimeMovie);
    auto input = (*writer)->addVideoInput(bareSettings(codec));
    (*reader)->startReading();
    (*writer)->startWriting();
    (*writer)->startSession(MediaTime::zero);
    // Spent frames go back to the reader, as the export hands its own back.
    while (auto frame = (*output)->copyNextFrame()) {
        (*input)->append(frame->pixels, frame->presentationTime);
        (*output)->recycle(std::move(frame->pixels));
    }
    (void)(*writer)->finishWriting();
    return watch.elapsed();
}

RunTime runGraded(ProExportCodec codec, const Asset& asset, const std::filesystem::path& out, bool grade = true) {
    ProExportRequest request;
    request.grade = benchGrade();
    request.settings.codec = codec;
    request.settings.resolution = VideoQuality::p1080;
    request.settings.followsSuggested = false;
    request.settings.bitrate = 16'000'000;
    ProExportEnvironment environment;
    if (!grade) environment.frameTransform = [](const MediaPixelBuffer& p, const MediaTime&) { return std::optional(p); };
    const Stopwatch watch;
    auto result = exportPro(GradedFrameRenderer::sharedLoader(), asset, out, request,
                            std::make_shared<ProExportHandle>(), [](float) {}, environment);
    if (!result) std::abort();
    return watch.elapsed();
}

void BM_ProExportVsBareEncoder(benchmark::State& state) {
    const auto codec = static_cast<ProExportCodec>(state.range(0));
    const Asset& asset = clip(codec == ProExportCodec::hevc ? 10 : 30);
    const auto out = benchFolder() / "out.mov";
    RunTime bare, graded, pipeline;
    for (auto _ : state) {
        bare += runBare(codec, asset, out);
        pipeline += runGraded(codec, asset, out, false);
        const RunTime run = runGraded(codec, asset, out);
        graded += run;
        state.SetIterationTime(run.wall);
    }
    const auto perRun = [&](double total) { return total / static_cast<double>(state.iterations()); };
    state.SetLabel(std::string(rawValue(codec)));
    state.counters["bare_s"] = perRun(bare.wall);
    state.counters["graded_s"] = perRun(graded.wall);
    // The export pipeline alone (pumps, writer set-up, no grading), to tell its cost from the grade's.
    state.counters["pipeline_s"] = perRun(pipeline.wall);
    // CPU seconds of every thread per run, to see what the ratios divide.
    state.counters["bare_cpu_s"] = perRun(bare.cpu);
    state.counters["graded_cpu_s"] = perRun(graded.cpu);
    state.counters["ratio"] = graded.wall / bare.wall;
    state.counters["cpu_ratio"] = graded.cpu / bare.cpu;
    state.counters["pipeline_cpu_ratio"] = pipeline.cpu / bare.cpu;
}

BENCHMARK(BM_ProExportVsBareEncoder)
    ->Arg(static_cast<int>(ProExportCodec::hevc))
    ->Arg(static_cast<int>(ProExportCodec::h264))
    ->Arg(static_cast<int>(ProExportCodec::proRes))
    ->Iterations(2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The clip's frames held in memory, as the bare encoder gets them (decoded)
// or as the export hands them to the writer (decoded, graded, coded again).
std::vector<DecodedVideoFrame> framesOf(ProExportCodec codec, const Asset& asset, bool graded) {
    auto reader = MediaReader::make(asset);
    const auto format = codec == ProExportCodec::proRes ? MediaPixelFormat::yuv420p10 : MediaPixelFormat::yuv420p;
    auto output = (*reader)->addVideoOutput(asset.tracks(MediaType::video).front().trackID, {format, 0, 0});
    (*reader)->startReading();
    const VideoEncoderSettings settings = bareSettings(codec);
    const auto renderer = std::make_shared<const GradedFrameRenderer>(
        GradedFrameRenderer::Input{GradedFrameRenderer::sharedLoader(), benchGrade(), nullptr, 30, false, false,
                                   ImageSize{1920, 1080}},
        GradedFrameRenderer::Budget::fullSize);
    const auto grade = makeGradedFrameTransform(renderer, settings.colorTags, gradedFrameFormat(settings));
    std::vector<DecodedVideoFrame> frames;
    while (auto frame = (*output)->copyNextFrame()) {
        if (graded) frame->pixels = *grade(frame->pixels, frame->presentationTime);
        frames.push_back(std::move(*frame));
    }
    return frames;
}

RunTime encode(ProExportCodec codec, const std::vector<DecodedVideoFrame>& frames, const std::filesystem::path& out) {
    std::filesystem::remove(out);
    const Stopwatch watch;
    auto writer = MediaWriter::make(out, MediaFileType::quickTimeMovie);
    auto input = (*writer)->addVideoInput(bareSettings(codec));
    (*writer)->startWriting();
    (*writer)->startSession(MediaTime::zero);
    for (const DecodedVideoFrame& frame : frames) (*input)->append(frame.pixels, frame.presentationTime);
    (void)(*writer)->finishWriting();
    return watch.elapsed();
}

// The encoder alone, from memory, on the source's frames and on the graded
// ones: how much of the export's ratio is the encoder's own work on the graded
// picture (more contrast and colour to code) rather than the grading.
void BM_EncoderOnGradedFrames(benchmark::State& state) {
    const auto codec = static_cast<ProExportCodec>(state.range(0));
    const Asset& asset = clip(codec == ProExportCodec::hevc ? 10 : 30);
    const auto out = benchFolder() / "encoded.mov";
    const auto source = framesOf(codec, asset, false);
    const auto graded = framesOf(codec, asset, true);
    RunTime bare, gradedRun;
    for (auto _ : state) {
        bare += encode(codec, source, out);
        const RunTime run = encode(codec, graded, out);
        gradedRun += run;
        state.SetIterationTime(run.wall);
    }
    state.SetLabel(std::string(rawValue(codec)));
    state.counters["content_ratio"] = gradedRun.wall / bare.wall;
    state.counters["content_cpu_ratio"] = gradedRun.cpu / bare.cpu;
}

BENCHMARK(BM_EncoderOnGradedFrames)
    ->Arg(static_cast<int>(ProExportCodec::hevc))
    ->Arg(static_cast<int>(ProExportCodec::h264))
    ->Arg(static_cast<int>(ProExportCodec::proRes))
    ->Iterations(2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// One 1080p frame through each stage of the graded path, to tell their costs
// apart: 0 decode into the working space, 1 grade, 2 code back into Y'CbCr,
// and 3 the export's own transform, which runs all three per band of rows in
// cache for a per-pixel grade like this one (compare with the sum of 0 to 2).
void BM_GradedFrameStage(benchmark::State& state) {
    const int stage = static_cast<int>(state.range(0));
    const auto format = state.range(1) > 8 ? MediaPixelFormat::yuv420p10 : MediaPixelFormat::yuv420p;
    const ColorTagSet tags{"ITU_R_709_2", "ITU_R_709_2", "ITU_R_709_2", false};
    MediaPixelBuffer coded = *encodeFromWorkingSpace(*decodeToWorkingSpace(test::patternFrame(1920, 1080, 7)), format, tags);
    coded.colorTags = tags;
    const PixelBuffer linear = *decodeToWorkingSpace(coded);
    const GradedFrameRenderer renderer({GradedFrameRenderer::sharedLoader(), benchGrade(), nullptr, 30, false, false,
                                        ImageSize{1920, 1080}},
                                       GradedFrameRenderer::Budget::fullSize);
    PixelBuffer into; // reused, as the export's own buffers are
    const auto transform = makeGradedFrameTransform(
        std::make_shared<const GradedFrameRenderer>(renderer.input(), renderer.budget()), tags, format);
    const double cpuBefore = processCpuSeconds();
    for (auto _ : state) {
        if (stage == 0) benchmark::DoNotOptimize(decodeToWorkingSpace(coded, into));
        if (stage == 1) renderer.renderPixels(linear, MediaTime::make(1, 30), into);
        if (stage == 2) benchmark::DoNotOptimize(encodeFromWorkingSpace(linear, format, tags));
        if (stage == 3) benchmark::DoNotOptimize(transform(coded, MediaTime::make(1, 30)));
        benchmark::ClobberMemory();
    }
    // Every thread's share: what the stage takes from the encoder running beside it.
    state.counters["cpu_ms"] = (processCpuSeconds() - cpuBefore) * 1000 / static_cast<double>(state.iterations());
    static constexpr const char* names[] = {"decode", "grade", "encode", "by rows"};
    std::string label = names[stage];
    label += state.range(1) > 8 ? " 10-bit" : " 8-bit";
    state.SetLabel(label);
}

BENCHMARK(BM_GradedFrameStage)->ArgsProduct({{0, 1, 2, 3}, {8, 10}})->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
