// The program's resident size around a batch export of two graded 20-second
// 1080p clips, in the program's own process and through its own path: each
// clip is probed and rendered by the batch's renderClip with the live client,
// on a loader of its own that is purged and dropped afterwards, as a batch
// item's run does. Counters, in MB: the idle size before the batch, the peak
// during it, the size once it is over, and what the batch left behind
// (after - before). The standard tab's plan is the batch's default; the pro
// tab writes HEVC. Pro4K is one graded 4K clip written as 4K HEVC: its
// peak is the one a person meets exporting 4K footage (the target is at most
// 2 GB); Pro4KHEVC10 is the same from a 10-bit HEVC clip. The process runs with the program's heap policy. Run one
// of them per process, so neither inherits the other's heap:
// --benchmark_filter=Standard, =Pro$, =Pro4K$ or =Pro4KHEVC10.
#include "ClipFactory.h"
#include "ResidentMemory.h"

#include "Features/TabBar/ProjectsTab/BatchExport/Domain/BatchExportClient.h"
#include "Features/TabBar/ProjectsTab/BatchExport/Domain/BatchExportRendering.h"
#include "Rendering/Masks/BrushRasterCache.h"
#include "Video/ExportEncoderProbe.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <thread>
#include <vector>


namespace {

using namespace tw;

constexpr int kClips = 2, kFrames = 600;
// Four seconds of 4K: long enough for every stage of the export to fill up.
constexpr int k4KFrames = 120;

std::filesystem::path benchFolder() {
    static const std::filesystem::path folder = [] {
        auto path = std::filesystem::temp_directory_path() / "tw-export-memory-bench";
        std::filesystem::create_directories(path / "movies");
        return path;
    }();
    return folder;
}

// Written once and kept between runs, by a child process, so the writer's
// heap does not count as the idle program's.
std::filesystem::path sourceClip(int index, int width = 1920, int height = 1080, int frames = kFrames,
                                 bool tenBitHEVC = false) {
    const auto file = benchFolder() / ("source-" + std::to_string(index) + "-" + std::to_string(width) +
                                       (tenBitHEVC ? "-hevc10" : "") + ".mov");
    test::ClipSpec recipe = test::shakyClip(width, height, frames);
    recipe.audio = true;
    if (tenBitHEVC) {
        recipe.codec = VideoCodec::hevc;
        recipe.bitDepth = 10;
    }
    recipe.frames = [index, width, height](int frame) { return test::shakyFrame(width, height, frame + 1000 * index); };
    return test::clipWrittenOnceInChild(file, recipe);
}

ProjectData gradedProject(const std::filesystem::path& clip) {
    ProjectData project = ProjectData::make(ProjectType::video(clip));
    project.editCollection = {EditCollection{EditOption::exposure, 30}, EditCollection{EditOption::contrast, 20},
                              EditCollection{EditOption::saturation, 15}};
    return project;
}

// One batch item's render and clean-up, as the batch runs it.
bool exportItem(const ProjectData& project, const BatchExportPlan& plan, const BatchExportClient& client) {
    if (!client.probe(project)) return false;
    auto loader = std::make_shared<LutLoader>();
    auto rendered = batch_export::renderClip(project, plan, loader, client, std::stop_token{}, [](double) {});
    BrushRasterCache::shared().removeAll();
    loader->purgeContext();
    loader.reset();
    const auto* movie = std::get_if<std::filesystem::path>(&rendered);
    if (!movie) return false;
    std::filesystem::remove(*movie);
    return true;
}

enum class Source { twoClips1080, clip4K, clip4KHEVC10 };

void exportBatch(benchmark::State& state, const BatchExportPlan& plan, Source source = Source::twoClips1080) {
    const bool fourK = source != Source::twoClips1080;
    std::vector<ProjectData> projects;
    for (int i = 0; i < (fourK ? 1 : kClips); ++i) {
        const auto clip = fourK ? sourceClip(i, 3840, 2160, k4KFrames, source == Source::clip4KHEVC10) : sourceClip(i);
        if (clip.empty()) return state.SkipWithError("cannot write the benchmark clips");
        projects.push_back(gradedProject(clip));
    }
    BatchExportClient client = BatchExportClient::live();
    client.exporter.documentsDirectory = [] { return benchFolder() / "movies"; };
    // What an idle program already did: the splash warmed the encoder answers.
    (void)ExportEncoderProbe::shared().cached();
    const double before = bench::residentMegabytes();
    const bool peakIsTheBatch = bench::resetPeakResident();
    for (auto _ : state) {
        for (const ProjectData& project : projects)
            if (!exportItem(project, plan, client)) return state.SkipWithError("an export failed");
    }
    const double peak = bench::peakResidentMegabytes();
    // The threads an export leaves behind finish their own clean-up.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const double after = bench::residentMegabytes();
    state.counters["rss_before_mb"] = before;
    state.counters["peak_mb"] = peak;
    state.counters["rss_after_mb"] = after;
    state.counters["retained_mb"] = after - before;
    if (!peakIsTheBatch) state.SetLabel("peak since start");
}

void BM_BatchExportMemoryStandard(benchmark::State& state) {
    exportBatch(state, BatchExportPlan{.quality = VideoQuality::p1080, .estimatedBytes = 1});
}
BENCHMARK(BM_BatchExportMemoryStandard)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// An HEVC pro export at the given resolution and bitrate, as the options card chooses one.
ProExportSettings hevcSettings(VideoQuality resolution, std::int64_t bitrate) {
    ProExportSettings settings;
    settings.codec = ProExportCodec::hevc;
    settings.resolution = resolution;
    settings.followsSuggested = false;
    settings.bitrate = bitrate;
    return settings;
}

void BM_BatchExportMemoryPro(benchmark::State& state) {
    exportBatch(state, BatchExportPlan{.quality = VideoQuality::p1080,
                                       .proSettings = hevcSettings(VideoQuality::p1080, 16'000'000),
                                       .estimatedBytes = 1});
}
BENCHMARK(BM_BatchExportMemoryPro)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// A 4K HEVC pro export at 50 Mbit/s of `source`.
void exportPro4K(benchmark::State& state, Source source) {
    exportBatch(state,
                BatchExportPlan{.quality = VideoQuality::p4K,
                                .proSettings = hevcSettings(VideoQuality::p4K, 50'000'000),
                                .estimatedBytes = 1},
                source);
}

void BM_BatchExportMemoryPro4K(benchmark::State& state) { exportPro4K(state, Source::clip4K); }
BENCHMARK(BM_BatchExportMemoryPro4K)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same from 10-bit HEVC, as log footage comes: read and graded at 10 bits, and written as Main 10.
void BM_BatchExportMemoryPro4KHEVC10(benchmark::State& state) { exportPro4K(state, Source::clip4KHEVC10); }
BENCHMARK(BM_BatchExportMemoryPro4KHEVC10)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) { return tw::bench::runWithTheProgramsHeap(argc, argv); }
