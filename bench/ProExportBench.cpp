// A graded 1080p pro export per codec against the bare encoder: the same
// decode and the same encoder settings with no grade and no composition, in
// the same run. The "ratio" counter is graded time over bare time; the goal is
// at most 1.05. libx265 gets a shorter clip, since it dominates the run.
// "cpu_ratio" is the same for the CPU time of all threads, which other work on
// the machine disturbs less than the wall time. An encoder may work harder on
// the graded picture itself (prores_ks searches its quantisers longer when the
// look needs more bits than the rate allows), which no grade can avoid:
// "same_pictures_ratio" and "same_pictures_cpu_ratio" divide by a bare run
// that decodes the source just the same but hands the encoder the graded
// pictures, rendered before the timing, so they show the grade's own cost.
// "graded_wait_s" is the time per graded export the thread feeding the
// encoder spent waiting for a graded frame once it had appended the first.
// The encoder-only and per-stage benchmarks below tell the grade's costs apart
// from the encoder's.
// "export_peak_mb" is the highest resident size of the process during one
// graded export (the kernel's high-water mark, reset before each), and
// "bare_peak_mb" the same for the bare encoder, which is most of it. The
// process runs with the program's heap policy, and every run starts from a
// heap with its free pages handed back, as the program's renders do.
#include "ClipFactory.h"
#include "ResidentMemory.h"
#include "Support/TemporaryDirectory.h"

#include "Platform/Collections/BoundedHandOff.h"
#include "Platform/Media/Asset.h"
#include "Platform/Media/MediaReader.h"
#include "Platform/Media/MediaWriter.h"
#include "Video/CompositionPixelTransfer.h"
#include "Video/ProExport.h"
#include "Video/ProExportFrameGrading.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace tw;
using Clock = std::chrono::steady_clock;

// A folder of this run's own, removed when the process exits: two runs at
// once would otherwise write over each other's clips and movies.
const std::filesystem::path& benchFolder() {
    static const test::TemporaryDirectory folder("tw-proexport-bench");
    return folder.path();
}

// Footage-like frames: a lit gradient that pans, bars that cross it and
// sensor-like grain on every pixel, so the encoders spend their bits as they
// do on camera footage rather than on flat colour, which they code for almost
// nothing (and which would make any grade look expensive beside them).
MediaPixelBuffer footageFrame(int width, int height, int index) {
    MediaPixelBuffer frame = MediaPixelBuffer::make(MediaPixelFormat::bgra8, width, height);
    const auto level = [](int v) { return static_cast<std::uint8_t>(std::clamp(v, 0, 255)); };
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = frame.row(0, y);
        const bool band = y > height / 3 && y < 2 * height / 3;
        for (int x = 0; x < width; ++x) {
            const int u = x + 6 * index;
            std::uint32_t h = static_cast<std::uint32_t>(x) * 73856093u ^ static_cast<std::uint32_t>(y) * 19349663u ^
                              static_cast<std::uint32_t>(index) * 83492791u;
            h ^= h >> 13;
            h *= 0x5bd1e995u;
            h ^= h >> 15;
            const int grain = static_cast<int>(h & 15) - 8;
            const int base = 40 + (u % width) * 150 / width + (band && ((u / 160) & 1) ? 50 : 0) + grain;
            row[4 * x + 0] = level(base - y * 30 / height);
            row[4 * x + 1] = level(base);
            row[4 * x + 2] = level(base + y * 40 / height);
            row[4 * x + 3] = 255;
        }
    }
    return frame;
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
    recipe.frames = [](int index) { return footageFrame(1920, 1080, index); };
    recipe.bitRate = 40'000'000; // camera-like: the grain survives into the source
    if (!test::writeClip(file, recipe)) std::abort();
    return clips.emplace(frames, *Asset::open(file)).first->second;
}

// Long enough that the encoders' start and flush do not dominate; libx265,
// the slowest by far, gets half as many frames.
int clipFrames(ProExportCodec codec) { return codec == ProExportCodec::hevc ? 30 : 60; }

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

// The encoder settings each codec's export last handed its writer, as the
// writer took them: the bare runs encode with exactly these (ProRes at the
// export's one rate, which caps the encoder's bits per macroblock).
std::map<ProExportCodec, VideoEncoderSettings>& caughtSettings() {
    static std::map<ProExportCodec, VideoEncoderSettings> settings;
    return settings;
}

// `pictures`, when given, go to the encoder in place of the decoded frames,
// one for one, which are still decoded as they would be.
void encodeBare(const VideoEncoderSettings& settings, const Asset& asset, const std::filesystem::path& out,
                const std::vector<DecodedVideoFrame>* pictures = nullptr) {
    auto reader = MediaReader::make(asset);
    const bool tenBit = settings.bitDepth > 8;
    // Decoded with the export's own decoder threads, so both runs decode alike.
    VideoOutputSettings decoded{tenBit ? MediaPixelFormat::yuv420p10 : MediaPixelFormat::yuv420p, 0, 0};
    decoded.decoderThreads = kProExportDecoderThreads;
    auto output = (*reader)->addVideoOutput(asset.tracks(MediaType::video).front().trackID, decoded);
    auto writer = MediaWriter::make(out, MediaFileType::quickTimeMovie);
    auto input = (*writer)->addVideoInput(settings);
    (*reader)->startReading();
    (*writer)->startWriting();
    (*writer)->startSession(MediaTime::zero);
    // Decoding runs a few frames ahead on a thread of its own, as in the
    // export, so both runs overlap decoding with encoding.
    BoundedHandOff<DecodedVideoFrame> handOff(3);
    std::jthread decoding([&] {
        while (auto frame = (*output)->copyNextFrame()) handOff.put(std::move(*frame));
        handOff.close();
    });
    // Spent frames go back to the reader, as the export hands its own back.
    // Frames are appended on this long-lived thread, as the export appends on
    // a kept one, so neither run page-faults the encoder's buffers afresh.
    for (std::size_t index = 0; auto frame = handOff.take(); ++index) {
        const bool substitute = pictures && index < pictures->size();
        (*input)->append(substitute ? (*pictures)[index].pixels : frame->pixels, frame->presentationTime);
        (*output)->recycle(std::move(frame->pixels));
    }
    (void)(*writer)->finishWriting();
}

// Each run starts from the heap the program's export client leaves after a
// render: its free pages handed back.
RunTime runBare(const VideoEncoderSettings& settings, const Asset& asset, const std::filesystem::path& out,
                const std::vector<DecodedVideoFrame>* pictures = nullptr) {
    ProcessHeap::releaseFreePages();
    std::filesystem::remove(out);
    const Stopwatch watch;
    // The reader and writer are released inside the timing, as the export's are.
    encodeBare(settings, asset, out, pictures);
    return watch.elapsed();
}

// The time the coding side of the last graded export spent between appends,
// from the first append on: the encoder could have taken a frame but none was
// graded yet (plus the hand-back of the frame before, which takes microseconds).
double& lastGradedWaitSeconds() {
    static double seconds = 0;
    return seconds;
}

RunTime runGraded(ProExportCodec codec, const Asset& asset, const std::filesystem::path& out, bool grade = true) {
    ProExportRequest request;
    request.grade = benchGrade();
    request.settings.codec = codec;
    request.settings.resolution = VideoQuality::p1080;
    request.settings.followsSuggested = false;
    request.settings.bitrate = 16'000'000;
    ProExportEnvironment environment;
    environment.acceptsVideoSettings = [codec](const VideoEncoderSettings& settings) {
        if (!writerNamesColorTags(settings)) return false;
        caughtSettings()[codec] = settings; // the last one offered is the one the writer kept
        return true;
    };
    if (!grade) environment.frameTransform = [](const MediaPixelBuffer& p, const MediaTime&) { return std::optional(p); };
    std::optional<Clock::time_point> lastAppended;
    double waited = 0;
    environment.wrapVideoAppend = [&](ProExportVideoAppend append) {
        return [&, append](const MediaPixelBuffer& pixels, const MediaTime& time) {
            if (lastAppended) waited += std::chrono::duration<double>(Clock::now() - *lastAppended).count();
            const bool appended = append(pixels, time);
            lastAppended = Clock::now();
            return appended;
        };
    };
    ProcessHeap::releaseFreePages();
    const Stopwatch watch;
    auto result = exportPro(GradedFrameRenderer::sharedLoader(), asset, out, request,
                            std::make_shared<ProExportHandle>(), [](float) {}, environment);
    if (!result) std::abort();
    const RunTime run = watch.elapsed();
    if (grade) lastGradedWaitSeconds() = waited;
    return run;
}

// The settings the export encodes this clip with, from an untimed export
// when none ran yet.
const VideoEncoderSettings& exportSettings(ProExportCodec codec, const Asset& asset) {
    if (!caughtSettings().contains(codec)) runGraded(codec, asset, benchFolder() / "settings.mov");
    return caughtSettings().at(codec);
}

// The clip's frames held in memory, as the bare encoder gets them (decoded)
// or as the export hands them to the writer (decoded, graded, coded again).
std::vector<DecodedVideoFrame> framesOf(ProExportCodec codec, const Asset& asset, bool graded) {
    const VideoEncoderSettings& settings = exportSettings(codec, asset);
    auto reader = MediaReader::make(asset);
    const auto format = settings.bitDepth > 8 ? MediaPixelFormat::yuv420p10 : MediaPixelFormat::yuv420p;
    auto output = (*reader)->addVideoOutput(asset.tracks(MediaType::video).front().trackID, {format, 0, 0});
    (*reader)->startReading();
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

void BM_ProExportVsBareEncoder(benchmark::State& state) {
    const auto codec = static_cast<ProExportCodec>(state.range(0));
    const Asset& asset = clip(clipFrames(codec));
    const auto out = benchFolder() / "out.mov";
    // One untimed round first: the first run of a process pays for the LUT
    // library, the codecs' own set-up and a fresh heap, whichever run it is.
    runGraded(codec, asset, out);
    const VideoEncoderSettings& settings = exportSettings(codec, asset);
    runBare(settings, asset, out);
    RunTime bare, graded, pipeline, bareOnGraded;
    double peak = 0, barePeak = 0, before = 0, gradedWait = 0;
    bool peakIsTheExports = true;
    for (auto _ : state) {
        ProcessHeap::releaseFreePages();
        peakIsTheExports = bench::resetPeakResident() && peakIsTheExports;
        bare += runBare(settings, asset, out);
        barePeak = std::max(barePeak, bench::peakResidentMegabytes());
        pipeline += runGraded(codec, asset, out, false);
        ProcessHeap::releaseFreePages();
        before = bench::residentMegabytes();
        peakIsTheExports = bench::resetPeakResident() && peakIsTheExports;
        const RunTime run = runGraded(codec, asset, out);
        gradedWait += lastGradedWaitSeconds();
        peak = std::max(peak, bench::peakResidentMegabytes());
        graded += run;
        state.SetIterationTime(run.wall);
        // Rendered afresh each round and released after, so the export's
        // resident peaks above never hold them.
        {
            const std::vector<DecodedVideoFrame> pictures = framesOf(codec, asset, true);
            bareOnGraded += runBare(settings, asset, out, &pictures);
        }
    }
    const auto perRun = [&](double total) { return total / static_cast<double>(state.iterations()); };
    state.SetLabel(std::string(rawValue(codec)) + (peakIsTheExports ? "" : ", peak since start"));
    // Resident sizes in MB: before the last graded export, and the most any graded export reached.
    state.counters["rss_before_mb"] = before;
    state.counters["export_peak_mb"] = peak;
    state.counters["bare_peak_mb"] = barePeak;
    state.counters["bare_s"] = perRun(bare.wall);
    state.counters["graded_s"] = perRun(graded.wall);
    // The export pipeline alone (pumps, writer set-up, no grading), to tell its cost from the grade's.
    state.counters["pipeline_s"] = perRun(pipeline.wall);
    // CPU seconds of every thread per run, to see what the ratios divide.
    state.counters["bare_cpu_s"] = perRun(bare.cpu);
    state.counters["graded_cpu_s"] = perRun(graded.cpu);
    state.counters["ratio"] = graded.wall / bare.wall;
    state.counters["cpu_ratio"] = graded.cpu / bare.cpu;
    state.counters["same_pictures_bare_s"] = perRun(bareOnGraded.wall);
    state.counters["same_pictures_ratio"] = graded.wall / bareOnGraded.wall;
    state.counters["same_pictures_cpu_ratio"] = graded.cpu / bareOnGraded.cpu;
    state.counters["pipeline_cpu_ratio"] = pipeline.cpu / bare.cpu;
    // Seconds per graded export the encoder's feeder waited on the grade.
    state.counters["graded_wait_s"] = perRun(gradedWait);
}

BENCHMARK(BM_ProExportVsBareEncoder)
    ->Arg(static_cast<int>(ProExportCodec::hevc))
    ->Arg(static_cast<int>(ProExportCodec::h264))
    ->Arg(static_cast<int>(ProExportCodec::proRes))
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

RunTime encode(const VideoEncoderSettings& settings, const std::vector<DecodedVideoFrame>& frames,
               const std::filesystem::path& out) {
    std::filesystem::remove(out);
    const Stopwatch watch;
    auto writer = MediaWriter::make(out, MediaFileType::quickTimeMovie);
    auto input = (*writer)->addVideoInput(settings);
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
    const Asset& asset = clip(clipFrames(codec));
    const auto out = benchFolder() / "encoded.mov";
    const auto source = framesOf(codec, asset, false);
    const auto graded = framesOf(codec, asset, true);
    const VideoEncoderSettings& settings = exportSettings(codec, asset);
    encode(settings, source, out); // untimed, as above
    RunTime bare, gradedRun;
    for (auto _ : state) {
        bare += encode(settings, source, out);
        const RunTime run = encode(settings, graded, out);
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
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// One 1080p frame through each stage of the graded path, to tell their costs
// apart: 0 decode into the working space, 1 grade, 2 code back into Y'CbCr,
// and 3 the export's own transform, which runs all three per band of rows in
// cache for a per-pixel grade like this one (compare with the sum of 0 to 2),
// into graded frames handed back to its pool as the export's are.
// The second argument is the depth of source and graded frames, or 422 for
// ProRes' shape: an 8-bit 4:2:0 source graded into 10-bit 4:2:2.
void BM_GradedFrameStage(benchmark::State& state) {
    const int stage = static_cast<int>(state.range(0));
    const bool proRes = state.range(1) == 422;
    const auto sourceFormat = state.range(1) == 10 ? MediaPixelFormat::yuv420p10 : MediaPixelFormat::yuv420p;
    const auto format = proRes ? MediaPixelFormat::yuv422p10 : sourceFormat;
    const ColorTagSet tags{"ITU_R_709_2", "ITU_R_709_2", "ITU_R_709_2", false};
    MediaPixelBuffer coded =
        *encodeFromWorkingSpace(*decodeToWorkingSpace(test::patternFrame(1920, 1080, 7)), sourceFormat, tags);
    coded.colorTags = tags;
    const PixelBuffer linear = *decodeToWorkingSpace(coded);
    const GradedFrameRenderer renderer({GradedFrameRenderer::sharedLoader(), benchGrade(), nullptr, 30, false, false,
                                        ImageSize{1920, 1080}},
                                       GradedFrameRenderer::Budget::fullSize);
    PixelBuffer into; // reused, as the export's own buffers are
    // Graded frames go back to a pool of the transform's, as the export hands them back once written.
    const auto gradedFrames = std::make_shared<MediaFramePool>(2);
    const auto transform = makeGradedFrameTransform(
        std::make_shared<const GradedFrameRenderer>(renderer.input(), renderer.budget()), tags, format, gradedFrames);
    const double cpuBefore = processCpuSeconds();
    for (auto _ : state) {
        if (stage == 0) benchmark::DoNotOptimize(decodeToWorkingSpace(coded, into));
        if (stage == 1) renderer.renderPixels(linear, MediaTime::make(1, 30), into);
        if (stage == 2) benchmark::DoNotOptimize(encodeFromWorkingSpace(linear, format, tags));
        if (stage == 3) {
            auto graded = transform(coded, MediaTime::make(1, 30));
            benchmark::DoNotOptimize(graded);
            if (graded) gradedFrames->recycle(std::move(*graded));
        }
        benchmark::ClobberMemory();
    }
    // Every thread's share: what the stage takes from the encoder running beside it.
    state.counters["cpu_ms"] = (processCpuSeconds() - cpuBefore) * 1000 / static_cast<double>(state.iterations());
    static constexpr const char* names[] = {"decode", "grade", "encode", "by rows"};
    std::string label = names[stage];
    label += proRes ? " 8-bit to 10-bit 4:2:2" : state.range(1) > 8 ? " 10-bit" : " 8-bit";
    state.SetLabel(label);
}

BENCHMARK(BM_GradedFrameStage)->ArgsProduct({{0, 1, 2, 3}, {8, 10, 422}})->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return tw::bench::runWithTheProgramsHeap(argc, argv); }
