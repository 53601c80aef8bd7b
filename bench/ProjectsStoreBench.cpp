// The projects store at the size of a large library: listing 1,000 projects
// with every edit-setting document (masks, trim, a 30-second stabilisation
// analysis), and saving one edit to one of them, both on a store file in WAL
// mode as the app opens it. Stills are left out: their cost is the JPEG
// codec's, measured with the image layer.
#include "Persistence/Projects/ProjectsStore.h"
#include "Platform/Services/CrashReporter.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using namespace tw;

constexpr int kProjects = 1000;

// `index` only moves the date, one second per project, so the library's dates are distinct and
// increasing; the edits are the same for every index.
ProjectData gradedProject(const std::filesystem::path& media, int index) {
    ProjectData p = ProjectData::make(ProjectType::video(media), UUID::random(),
                                      Date::fromSecondsSince1970(1'700'000'000 + index));
    p.baseLog = CurrentBaseLog::sonySLog3Cine;
    for (EditCollection& e : p.editCollection) e.intensity += 3;
    p.filterDataName = "Portra";
    p.videoDuration = 30;
    for (auto& [channel, points] : p.curves) points = {CurvePoint(0, 0.05), CurvePoint(0.5, 0.55), CurvePoint(1, 0.95)};
    p.hslAdjustments.bands[HSLBand::orange] = {5, 10, -5};
    p.colorWheels.shadows = {210, 20, -5};
    Mask radial(MaskShape::radial);
    radial.adjustments.exposure = 5;
    p.masks = {radial};
    p.crop.rect = {0.1, 0.1, 0.8, 0.8};
    // In units of 1/600 second: the trim runs from 1 s (600/600) to 15 s (9000/600), inside the
    // 30-second duration set above.
    p.trim = TrimRange{MediaTime::make(600, 600), MediaTime::make(9000, 600)};
    StabilizationAnalysis::Fields fields{.id = UUID::random(), .aspect = 16.0 / 9.0};
    // 900 samples at 30 a second cover the clip: the last falls at 899 / 30, about 29.97 s. One
    // value goes to each list per pass, so the four stay equally long, and the remainders keep the
    // offsets small and varied (`dx` cycles from 0 to 0.006).
    for (int f = 0; f < 900; ++f) {
        fields.times.push_back(f / 30.0);
        fields.dx.push_back(0.001f * float(f % 7));
        fields.dy.push_back(-0.001f * float(f % 5));
        fields.dAngle.push_back(0.0001f * float(f % 3));
    }
    p.stabilization = {StabilizationStrength::recommended, StabilizationAnalysis::make(std::move(fields)), true};
    return p;
}

// A library on disk for the length of one benchmark.
struct Library {
    std::filesystem::path root;
    std::shared_ptr<ProjectsRepository> repository;
    std::vector<ProjectData> projects;
    CrashReporter reporter;

    // Fills the store one save at a time and aborts on a failure, so no benchmark runs on a
    // partial library. `mkdtemp` writes the final name over the X's in `pattern`, which is why
    // `root` is taken only afterwards.
    Library() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tintwell-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        root = pattern;
        const AppPaths paths = AppPaths::underRoot(root, root / "resources");
        repository = projects_store::makeLiveRepository(paths, reporter);
        for (int i = 0; i < kProjects; ++i) {
            const auto media = paths.documents() / ("clip" + std::to_string(i) + ".mov");
            std::ofstream(media) << "movie";
            projects.push_back(gradedProject(media, i));
            if (!repository->saveProject(projects.back())) std::abort();
        }
    }
    ~Library() {
        // Let go before the folder is removed. Members are destroyed in reverse order, so without
        // this the repository would also outlast `reporter`, declared after it.
        repository.reset();
        std::filesystem::remove_all(root);
    }
};

// The library is built before the loop and so stays out of the timing.
void BM_FetchProjects(benchmark::State& state) {
    Library library;
    for (auto _ : state) {
        auto listed = library.repository->fetchProjects();
        if (!listed || listed->size() != kProjects) state.SkipWithError("listing failed");
        benchmark::DoNotOptimize(listed);
    }
    // Gives a rate in projects rather than listings: 10 iterations count as 10,000 items.
    state.SetItemsProcessed(state.iterations() * kProjects);
}
BENCHMARK(BM_FetchProjects)->Unit(benchmark::kMillisecond);

void BM_SaveOneEdit(benchmark::State& state) {
    Library library;
    ProjectData project = library.projects[kProjects / 2];
    double exposure = 0;
    for (auto _ : state) {
        // The value grows on each pass (0.5, 1.0, 1.5), so no save repeats the one before it.
        project.editCollection[1].intensity = (exposure += 0.5);
        if (!library.repository->saveProject(project)) state.SkipWithError("save failed");
    }
}
BENCHMARK(BM_SaveOneEdit)->Unit(benchmark::kMillisecond);

// The same growing edit to the same middle project as in `BM_SaveOneEdit`, sent through
// `saveBatchEdits` as a batch of one, so the two timings compare the two save paths.
void BM_SaveOneEditAsBatch(benchmark::State& state) {
    Library library;
    std::vector<ProjectData> batch{library.projects[kProjects / 2]};
    double exposure = 0;
    for (auto _ : state) {
        batch[0].editCollection[1].intensity = (exposure += 0.5);
        if (!library.repository->saveBatchEdits(batch)) state.SkipWithError("save failed");
    }
}
BENCHMARK(BM_SaveOneEditAsBatch)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
