// The whole program's memory over a long run, each measured run in a process
// of its own, composed as main() composes it over a TINTWELL_HOME of its own,
// and driven through its widgets as a person drives it:
//
// EditorVisits/30: a library of three photos of 24 megapixels (6000 x 4000),
//   each opened from the grid in turn and left with Back, 30 visits in all.
//   Counters: resident size at the projects screen before the first visit,
//   after the first, the sixth and the last (MB), what the last is above the
//   first (the target is at most 100 MB), and what each visit after the first
//   kept on average.
// HandOvers/12/2: 12 of those photos and 2 short 4K clips handed one at a
//   time to the running program by a second `tintwell FILE`, each left with
//   Back once its editor shows it (HandOvers/0/8: eight 4K clips). Counters:
//   resident size at the projects screen afterwards and the peak on the way,
//   against a launch on the same library (the target is at most 150 MB above
//   it).
// LongRun4K/2: a library of two photos, an 8-bit and a 10-bit 4K clip. The
//   paused editor of the 10-bit clip and its Pro HEVC export at the clip's
//   own size, in a fresh launch, against the same after a fixed script in one
//   launch: two rounds of visiting both photos and the 8-bit clip (played,
//   paused, left) and exporting the 10-bit one. Counters: the paused editor's
//   resident size (the target is at most 150 MB above fresh) and the export's
//   peak, reset at its click (the target is at most 300 MB above fresh).
//
// Beside the resident sizes, `heap_*` is what the C heap had handed out and
// not had back (mallinfo2), which tells a kept allocation from freed pages the
// allocator still holds, and `listed_stills_MB`, `listed_previews_MB` the
// pictures the projects list holds. A script that cannot go on names the
// step that did not happen on stderr.
//
// The photos and clips are made once, by processes of their own, and kept
// between runs in the program memory benchmark's folder. Run with
// QT_QPA_PLATFORM=offscreen (set when absent).
#include "ProgramClips.h"
#include "ProgramRun.h"
#include "ResidentMemory.h"

#include "Persistence/Records/ProjectData.h"
#include "Platform/Foundation/Bundle.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <benchmark/benchmark.h>

#include <set>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

using namespace tw;
using namespace tw::bench;
using namespace std::chrono_literals;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double heapInUseMegabytes() {
#if defined(__GLIBC__)
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
#else
    return 0;
#endif
}

// What the projects list holds in decoded pictures, each held picture once:
// its projects' stills, or their previews.
double listedPicturesMegabytes(TintwellProgram& program, bool stills) {
    std::set<const PixelBuffer*> held;
    for (const ProjectData& project : program.rootStore().state().tabBar().projects().projects())
        for (const SharedImage& image : stills ? std::vector{project.originalImage, project.resizedImage}
                                               : std::vector{project.previewImage})
            if (image) held.insert(image.get());
    double bytes = 0;
    for (const PixelBuffer* image : held) bytes += static_cast<double>(image->rgba.size() * sizeof(float));
    return bytes / (1024.0 * 1024.0);
}

// `ok`, saying which step of a script did not happen when it is false.
bool step(bool ok, const char* what) {
    if (!ok) std::fprintf(stderr, "session memory bench: %s did not happen\n", what);
    return ok;
}

// The grid's cards, visible ones only, in reading order.
std::vector<QWidget*> cardsInReadingOrder() {
    std::vector<QWidget*> cards;
    for (QWidget* w : QApplication::allWidgets())
        if (w->isVisible() && w->width() >= 150 && w->height() >= 100 &&
            w->accessibleName().startsWith(QStringLiteral("Project, ")))
            cards.push_back(w);
    std::ranges::sort(cards, [](QWidget* a, QWidget* b) {
        const QPoint pa = a->mapToGlobal(QPoint()), pb = b->mapToGlobal(QPoint());
        return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
    });
    return cards;
}

bool inEditor() { return shown(QStringLiteral("Editing mode")) != nullptr; }
bool onProjects() { return shown(QStringLiteral("New Project")) != nullptr && !inEditor(); }

// Back to the grid, once it shows `cards` projects and has had a moment to settle.
bool leaveEditor(std::size_t cards) {
    if (!clickShown(QStringLiteral("Back"))) return false;
    if (!waitUntil([&] { return onProjects() && cardsInReadingOrder().size() >= cards; })) return false;
    settle(3s);
    return true;
}

// A clip's editor plays as it opens; it is paused once it has played a while.
bool playThenPause(std::chrono::milliseconds playing) {
    if (!waitUntil([] { return shown(QStringLiteral("Pause")) != nullptr; })) return false;
    settle(playing);
    return clickShown(QStringLiteral("Pause"));
}

// Each file handed to a launch of its own, which imports it and opens it in
// the editor; quitting stores the project.
bool importEach(const fs::path& home, const std::vector<fs::path>& files) {
    for (const fs::path& file : files)
        if (!inChild([&] {
                useHome(home);
                bool opened = false;
                runScript({file.string()}, [&](TintwellProgram&) {
                    opened = waitUntil([] { return previewDrawn() || shown(QStringLiteral("Pause")); }, 120s);
                    settle(3s);
                });
                return opened ? Report{{"imported", 1}} : Report{};
            }, 900))
            return false;
    return true;
}

// Resident size once the projects screen lists `count` projects and has settled.
std::optional<Report> launchOnLibrary(const fs::path& home, std::size_t count) {
    return inChild([&] {
        useHome(home);
        double resident = 0, heap = 0;
        runScript({}, [&](TintwellProgram&) {
            if (!waitUntil([&] { return onProjects() && cardsInReadingOrder().size() >= count; })) return;
            settle(4s);
            resident = bench::residentMegabytes();
            heap = heapInUseMegabytes();
        });
        return resident > 0 ? Report{{"resident_MB", resident}, {"heap_MB", heap}} : Report{};
    }, 900);
}

void BM_EditorVisits(benchmark::State& state) {
    const int visits = static_cast<int>(state.range(0));
    const auto files = photos(3);
    if (files.size() != 3) return state.SkipWithError("the photos could not be made");
    std::optional<Report> report;
    for (auto _ : state) {
        const fs::path home = benchFolder() / "visits-home";
        if (!prepareHome(home) || !importEach(home, files)) return state.SkipWithError("the library could not be made");
        report = inChild([&] {
            useHome(home);
            Report measured;
            runScript({}, [&](TintwellProgram& program) {
                if (!waitUntil([&] { return onProjects() && cardsInReadingOrder().size() >= files.size(); })) return;
                settle(4s);
                measured["before_MB"] = bench::residentMegabytes();
                measured["heap_before_MB"] = heapInUseMegabytes();
                for (int visit = 1; visit <= visits; ++visit) {
                    const auto cards = cardsInReadingOrder();
                    clickMiddle(cards[static_cast<std::size_t>(visit) % cards.size()]);
                    if (!waitUntil(previewDrawn)) return;
                    settle(1s);
                    if (!leaveEditor(files.size())) return;
                    if (visit == 1) measured["first_MB"] = bench::residentMegabytes();
                    if (visit == 6) measured["sixth_MB"] = bench::residentMegabytes();
                }
                measured["after_MB"] = bench::residentMegabytes();
                measured["heap_after_MB"] = heapInUseMegabytes();
                measured["listed_stills_MB"] = listedPicturesMegabytes(program, true);
                measured["listed_previews_MB"] = listedPicturesMegabytes(program, false);
            });
            return measured.contains("after_MB") ? measured : Report{};
        }, 1800);
        if (!report) return state.SkipWithError("a visit did not finish");
    }
    for (const auto& [key, value] : *report) state.counters[key] = value;
    state.counters["above_before_MB"] = (*report)["after_MB"] - (*report)["before_MB"];
    state.counters["per_visit_MB"] = ((*report)["after_MB"] - (*report)["first_MB"]) / std::max(1, visits - 1);
    state.counters["target_above_MB"] = 100;
}
BENCHMARK(BM_EditorVisits)->Arg(30)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// A second `tintwell FILE` on the same home, which hands the file to this
// launch and ends; the events of this launch run meanwhile.
bool handOver(const fs::path& file) {
    const auto self = Bundle::executablePath();
    if (!self) return false;
    QProcess second;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    second.setProcessEnvironment(environment);
    second.setProcessChannelMode(QProcess::ForwardedChannels);
    second.start(QString::fromStdString((self->parent_path() / "tintwell").string()),
                 {QString::fromStdString(file.string())});
    if (!second.waitForStarted(10000)) return false;
    if (!waitUntil([&] { return second.state() == QProcess::NotRunning; }, 30s)) {
        second.kill();
        second.waitForFinished(5000);
        return false;
    }
    return second.exitStatus() == QProcess::NormalExit && second.exitCode() == 0;
}

void BM_HandOvers(benchmark::State& state) {
    std::vector<fs::path> files = photos(static_cast<int>(state.range(0)));
    if (files.size() != static_cast<std::size_t>(state.range(0))) return state.SkipWithError("the photos could not be made");
    for (int i = 0; i < state.range(1); ++i) {
        const fs::path clip = shortClip4K(i);
        if (clip.empty()) return state.SkipWithError("a clip could not be made");
        // The clips come among the photos, as a person's files do.
        files.insert(files.begin() + static_cast<std::ptrdiff_t>((i + 1) * files.size() / (state.range(1) + 1)), clip);
    }
    std::optional<Report> handed, relaunched;
    for (auto _ : state) {
        const fs::path home = benchFolder() / "hand-overs-home";
        if (!prepareHome(home)) return state.SkipWithError("the first launch failed");
        handed = inChild([&] {
            useHome(home);
            Report measured;
            runScript({}, [&](TintwellProgram& program) {
                if (!waitUntil(onProjects)) return;
                settle(3s);
                measured["before_MB"] = bench::residentMegabytes();
                bench::resetPeakResident();
                for (std::size_t i = 0; i < files.size(); ++i) {
                    if (!handOver(files[i])) return;
                    // The handed-over file opens in its editor, which is left once it shows it.
                    if (!waitUntil([] { return previewDrawn() || shown(QStringLiteral("Pause")); }, 120s)) return;
                    settle(2s);
                    if (!leaveEditor(i + 1)) return;
                }
                settle(2s);
                measured["handed_over_MB"] = bench::residentMegabytes();
                measured["peak_MB"] = bench::peakResidentMegabytes();
                measured["heap_in_use_MB"] = heapInUseMegabytes();
                measured["listed_stills_MB"] = listedPicturesMegabytes(program, true);
                measured["listed_previews_MB"] = listedPicturesMegabytes(program, false);
            });
            return measured.contains("handed_over_MB") ? measured : Report{};
        }, 1800);
        if (!handed) return state.SkipWithError("a hand-over did not finish");
        relaunched = launchOnLibrary(home, files.size());
        if (!relaunched) return state.SkipWithError("the relaunch did not list the projects");
    }
    for (const auto& [key, value] : *handed) state.counters[key] = value;
    state.counters["relaunched_MB"] = (*relaunched)["resident_MB"];
    state.counters["above_relaunch_MB"] = (*handed)["handed_over_MB"] - (*relaunched)["resident_MB"];
    state.counters["target_above_MB"] = 150;
}
BENCHMARK(BM_HandOvers)->Args({12, 2})->Args({0, 8})->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// The export options' Pro HEVC at the clip's own size, then the sheet's Export.
bool startProHEVCExport() {
    QWidget* card = nullptr;
    waitUntil([&] {
        for (QWidget* w : QApplication::allWidgets())
            if (w->isVisible() && w->accessibleName() == QStringLiteral("Export options") &&
                (!card || w->width() * w->height() > card->width() * card->height()))
                card = w;
        return card != nullptr;
    });
    if (!card) return false;
    QWidget* tabs = shown(QStringLiteral("Export type"), card);
    if (!tabs) return false;
    clickMiddle(tabs, QPoint(tabs->width() * 3 / 4, tabs->height() / 2));
    QWidget* hevc = nullptr;
    if (!waitUntil([&] { return (hevc = shown(QStringLiteral("HEVC"), card)) != nullptr; }, 10s)) return false;
    clickMiddle(hevc);
    QWidget* start = shown(QStringLiteral("Export"), card);
    if (!start) return false;
    clickMiddle(start);
    return true;
}

// From the paused editor: the export's peak from the click until the movie is
// saved, then back to the editor. 0 when it did not finish.
double exportFromEditor() {
    QWidget* exportButton = shown(QStringLiteral("Export"));
    if (!step(exportButton, "the editor's Export button")) return 0;
    bench::resetPeakResident();
    clickMiddle(exportButton);
    if (!step(startProHEVCExport(), "the Pro HEVC export's start")) return 0;
    if (!step(waitUntil([] { return showsText(QStringLiteral("Saved to your library")); }, 600s), "the saved movie"))
        return 0;
    const double peak = bench::peakResidentMegabytes();
    // The first export asks for a rating.
    settle(1s);
    if (QWidget* no = shown(QStringLiteral("Not really"))) {
        clickMiddle(no);
        settle(500ms);
    }
    if (!step(clickShown(QStringLiteral("Close")), "the export screen's Close")) return 0;
    if (!step(waitUntil([] { return inEditor() && !showsText(QStringLiteral("Saved to your library")); }, 20s),
              "the editor after the export"))
        return 0;
    settle(1s);
    return peak;
}

// The grid's card of the project whose media file has `bytes` bytes (the
// program's copy of it), or of the `nth` photo: leaving an editor sorts the
// list again, so a card's place changes over the script. The grid shows the
// projects in the list's order.
QWidget* cardOf(TintwellProgram& program, std::optional<std::uintmax_t> bytes, std::size_t nth = 0) {
    const auto& projects = program.rootStore().state().tabBar().projects().projects();
    const auto cards = cardsInReadingOrder();
    for (std::size_t i = 0, photos = 0; i < projects.size() && i < cards.size(); ++i) {
        const bool photo = !projects[i].type.isVideo();
        if (bytes ? projects[i].dataSize == static_cast<std::int64_t>(*bytes) : photo && photos++ == nth) return cards[i];
    }
    return nullptr;
}

// The 10-bit clip's editor, opened from the grid, played, paused and let
// settle; its resident size, then its export's peak. Leaves it on the grid.
bool measureClipEditor(QWidget* clip, std::size_t cards, Report& measured, const std::string& prefix) {
    if (!step(clip, "the clip's card")) return false;
    clickMiddle(clip);
    if (!step(playThenPause(3s), "the clip's playing and pause")) return false;
    settle(4s);
    measured[prefix + "paused_MB"] = bench::residentMegabytes();
    measured[prefix + "heap_paused_MB"] = heapInUseMegabytes();
    const double peak = exportFromEditor();
    if (peak <= 0) return false;
    measured[prefix + "export_peak_MB"] = peak;
    return step(leaveEditor(cards), "leaving the clip's editor");
}

void BM_LongRun4K(benchmark::State& state) {
    const int rounds = static_cast<int>(state.range(0));
    const auto stills = photos(2);
    const fs::path clip8 = clip4K(false), clip10 = clip4K(true);
    if (stills.size() != 2 || clip8.empty() || clip10.empty()) return state.SkipWithError("the media could not be made");
    const std::vector<fs::path> library{stills[0], stills[1], clip8, clip10};
    const std::uintmax_t clip8Bytes = fs::file_size(clip8), clip10Bytes = fs::file_size(clip10);
    std::optional<Report> fresh, long_;
    for (auto _ : state) {
        const fs::path home = benchFolder() / "long-run-home";
        if (!prepareHome(home) || !importEach(home, library)) return state.SkipWithError("the library could not be made");
        const auto run = [&](int scriptRounds) {
            return inChild([&] {
                useHome(home);
                Report measured;
                runScript({}, [&](TintwellProgram& program) {
                    if (!step(waitUntil([&] { return onProjects() && cardsInReadingOrder().size() >= library.size(); }),
                              "the library's cards"))
                        return;
                    settle(3s);
                    for (int round = 0; round < scriptRounds; ++round) {
                        for (std::size_t photo = 0; photo < 2; ++photo) {
                            QWidget* card = cardOf(program, std::nullopt, photo);
                            if (!step(card, "a photo's card")) return;
                            clickMiddle(card);
                            if (!step(waitUntil(previewDrawn), "a photo's preview")) return;
                            settle(1s);
                            if (!step(leaveEditor(library.size()), "leaving a photo's editor")) return;
                        }
                        QWidget* card = cardOf(program, clip8Bytes);
                        if (!step(card, "the 8-bit clip's card")) return;
                        clickMiddle(card);
                        if (!step(playThenPause(2s), "the 8-bit clip's playing and pause") ||
                            !step(leaveEditor(library.size()), "leaving the 8-bit clip's editor"))
                            return;
                        Report scratch;
                        if (!measureClipEditor(cardOf(program, clip10Bytes), library.size(), scratch, "")) return;
                        measured["round_" + std::to_string(round + 1) + "_export_peak_MB"] = scratch["export_peak_MB"];
                    }
                    measured["grid_MB"] = bench::residentMegabytes();
                    measured["heap_grid_MB"] = heapInUseMegabytes();
                    measured["listed_stills_MB"] = listedPicturesMegabytes(program, true);
                    measured["listed_previews_MB"] = listedPicturesMegabytes(program, false);
                    if (!measureClipEditor(cardOf(program, clip10Bytes), library.size(), measured, "")) measured.clear();
                });
                return measured.contains("export_peak_MB") ? measured : Report{};
            }, 2400);
        };
        fresh = run(0);
        long_ = run(rounds);
        if (!fresh || !long_) return state.SkipWithError("the script did not finish");
    }
    state.counters["fresh_paused_MB"] = (*fresh)["paused_MB"];
    state.counters["fresh_export_peak_MB"] = (*fresh)["export_peak_MB"];
    state.counters["fresh_grid_MB"] = (*fresh)["grid_MB"];
    state.counters["fresh_heap_grid_MB"] = (*fresh)["heap_grid_MB"];
    state.counters["fresh_heap_paused_MB"] = (*fresh)["heap_paused_MB"];
    for (const auto& [key, value] : *long_) state.counters["after_" + key] = value;
    state.counters["paused_above_fresh_MB"] = (*long_)["paused_MB"] - (*fresh)["paused_MB"];
    state.counters["export_above_fresh_MB"] = (*long_)["export_peak_MB"] - (*fresh)["export_peak_MB"];
    state.counters["target_paused_above_MB"] = 150;
    state.counters["target_export_above_MB"] = 300;
}
BENCHMARK(BM_LongRun4K)->Arg(2)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    return tw::bench::runWithTheProgramsHeap(argc, argv);
}
