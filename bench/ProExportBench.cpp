// A graded 1080p pro export per codec against the bare encoder: the same
// decode and the same encoder settings with no grade and no composition, in
// the same run. The "ratio" counter is graded time over bare time; the goal is
// at most 1.1. libx265 gets a shorter clip, since it dominates the run.
#include "ClipFactory.h"

#include "Platform/Media/Asset.h"
#include "Platform/Media/MediaReader.h"
#include "Platform/Media/MediaWriter.h"
#include "Video/ProExport.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <map>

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

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The encoder settings the export would use, so the bare run encodes alike.
VideoEncoderSettings bareSettings(ProExportCodec codec) {
    const ProExportVideoRequest request{codec, 1920, 1080,
                                        codec == ProExportCodec::proRes ? 0 : 16'000'000, false,
                                        MediaTime::make(1, 30), {"ITU_R_709_2", "ITU_R_709_2", "ITU_R_709_2", {}}};
    return makeProExportVideoSettings(request);
}

double runBare(ProExportCodec codec, const Asset& asset, const std::filesystem::path& out) {
    std::filesystem::remove(out);
    const auto start = Clock::now();
    auto reader = MediaReader::make(asset);
    const bool tenBit = codec == ProExportCodec::proRes;
    auto output = (*reader)->addVideoOutput(asset.tracks(MediaType::video).front().trackID,
                                            {tenBit ? MediaPixelFormat::yuv420p10 : MediaPixelFormat::yuv420p, 0, 0});
    auto writer = MediaWriter::make(out, MediaFileType::quickTimeMovie);
    auto input = (*writer)->addVideoInput(bareSettings(codec));
    (*reader)->startReading();
    (*writer)->startWriting();
    (*writer)->startSession(MediaTime::zero);
    while (auto frame = (*output)->copyNextFrame()) (*input)->append(frame->pixels, frame->presentationTime);
    (void)(*writer)->finishWriting();
    return secondsSince(start);
}

double runGraded(ProExportCodec codec, const Asset& asset, const std::filesystem::path& out, bool grade = true) {
    ProExportRequest request;
    request.grade = benchGrade();
    request.settings.codec = codec;
    request.settings.resolution = VideoQuality::p1080;
    request.settings.followsSuggested = false;
    request.settings.bitrate = 16'000'000;
    ProExportEnvironment environment;
    if (!grade) environment.frameTransform = [](const MediaPixelBuffer& p, const MediaTime&) { return std::optional(p); };
    const auto start = Clock::now();
    auto result = exportPro(GradedFrameRenderer::sharedLoader(), asset, out, request,
                            std::make_shared<ProExportHandle>(), [](float) {}, environment);
    if (!result) std::abort();
    return secondsSince(start);
}

void BM_ProExportVsBareEncoder(benchmark::State& state) {
    const auto codec = static_cast<ProExportCodec>(state.range(0));
    const Asset& asset = clip(codec == ProExportCodec::hevc ? 10 : 30);
    const auto out = benchFolder() / "out.mov";
    double bare = 0, graded = 0, pipeline = 0;
    for (auto _ : state) {
        bare += runBare(codec, asset, out);
        pipeline += runGraded(codec, asset, out, false);
        const double seconds = runGraded(codec, asset, out);
        graded += seconds;
        state.SetIterationTime(seconds);
    }
    state.SetLabel(std::string(rawValue(codec)));
    state.counters["bare_s"] = bare / static_cast<double>(state.iterations());
    state.counters["graded_s"] = graded / static_cast<double>(state.iterations());
    // The export pipeline alone (pumps, writer set-up, no grading), to tell its cost from the grade's.
    state.counters["pipeline_s"] = pipeline / static_cast<double>(state.iterations());
    state.counters["ratio"] = graded / bare;
}

BENCHMARK(BM_ProExportVsBareEncoder)
    ->Arg(static_cast<int>(ProExportCodec::hevc))
    ->Arg(static_cast<int>(ProExportCodec::h264))
    ->Arg(static_cast<int>(ProExportCodec::proRes))
    ->Iterations(2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
