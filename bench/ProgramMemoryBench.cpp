// The whole program's memory as a person meets it, each run in a process of
// its own, composed as main() composes it over a TINTWELL_HOME of its own:
//
// HandOverOfPhotos/20: `tintwell` given 20 photos of 24 megapixels (6000 x 4000
//   JPEGs) on its command line, from launch until all 20 are projects in the
//   grid. Counters: the process's peak resident size (MB) and the time taken.
// LibraryOfProjects/200: a launch on a home of 200 stored projects (50 clips
//   with 4K previews, 150 photos with previews of 800 and 2048 pixels, as the
//   importer and the editors store them), against a launch on an empty home.
//   Counters: resident size at the projects screen for both (MB), what each
//   project adds (MB), and the seconds from launch to the grid listing them all.
//
// LibraryOfImportedProjects/19: a launch on a home of 19 projects made the
//   way a person makes them: each file (24-megapixel photos and 4K clips of a
//   second, a quarter of them clips) handed to `tintwell` on a launch of its
//   own, which imports it and opens it in the editor; leaving the editor
//   stores the project with its stills.
//   Counters: resident size at the projects screen against an empty home,
//   and what each project adds (MB; the target is at most 2 MB a project).
//
// OpenPhoto: `tintwell` given one of those photos, against a launch on an
//   empty home. Counters: the seconds from the import's end (the project
//   listed) until the editor's preview has its graded picture, the peak
//   resident size meanwhile and how far it rose above the idle program at the
//   projects screen (MB; the target is at most 0.5 s and 600 MB).
// OpenLargePhoto: the same for a 100-megapixel photo (12240 x 8160), with
//   the peak of the whole launch beside it (the target is under 1 GB).
//
// PausedVideoEditor4K, PausedVideoEditor4KHEVC10: `tintwell` given a 4K
//   clip (8-bit H.264, or 10-bit HEVC), which opens in the editor and plays;
//   once it has shown frames it is paused, and the resident size a few seconds
//   later is the paused editor's (the target is at most 1.2 GB), beside the
//   peak while it played.
// TrimmingVideoEditor4KHEVC10: the same paused editor of the HEVC clip put in
//   trim mode (Adjust, then Trim), its band's filmstrip made: the resident size
//   then (the same target), beside the peak on the way.
// ExportingVideoEditor4K, ExportingVideoEditor4KHEVC10: the same paused
//   editor (of the H.264 clip, or the 10-bit HEVC one) exports the clip as a
//   Pro HEVC movie at its own size, chosen in the export options as a person
//   does: the whole program's peak from the click until the movie is saved
//   (the target is at most 2 GB), beside the paused editor's resident size,
//   and against the same export alone: the export screen's render of the
//   same clip with the same settings in a process of its own (the target is
//   at most 300 MB above it).
// ExportLargePhoto/100/1, /100/0, /75/1: `tintwell` given a photo of 100
//   megapixels (12240 x 8160) or 75, a look picked or none, exported at full
//   size from the editor: the whole program's peak from the click until the
//   photo is saved (the target is under two float frames of the photo, 3.2 GB
//   for 100 MP), beside the editor's resident size before it.
//
// The smaller arguments (4 photos, 20 projects) show what each photo or
// project adds, where a program that holds far more per item would need more
// memory for the large ones than a shared machine has.
//
// The photos and the library are made by processes of their own, so their
// makers' heaps count for neither. Run with QT_QPA_PLATFORM=offscreen (set
// when absent).
#include "ProgramClips.h"
#include "ProgramRun.h"
#include "ResidentMemory.h"

#include "Features/TabBar/ProjectsTab/Export/Domain/ExportClient.h"
#include "Video/ExportEncoderProbe.h"

#include <benchmark/benchmark.h>

namespace {

using namespace tw;
using namespace tw::bench;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

void BM_HandOverOfPhotos(benchmark::State& state) {
    const auto files = photos(static_cast<int>(state.range(0)));
    if (files.empty()) return state.SkipWithError("the photos could not be made");
    std::optional<Report> report;
    for (auto _ : state) {
        const fs::path home = benchFolder() / "hand-over-home";
        if (!prepareHome(home)) return state.SkipWithError("the first launch failed");
        std::vector<std::string> arguments;
        for (const auto& file : files) arguments.push_back(file.string());
        report = inChild([&] {
            useHome(home);
            const auto started = Clock::now();
            double seconds = 0;
            // Many imports end grouped as one batch, so the projects are counted in the program's state.
            runProgram(arguments, [&](TintwellProgram& program) {
                const auto& root = program.rootStore().state();
                if (root.tabBar().projects().projects().size() < files.size() || root.isDrainingImports()) return false;
                seconds = std::chrono::duration<double>(Clock::now() - started).count();
                return true;
            });
            return Report{{"peak_MB", bench::peakResidentMegabytes()}, {"seconds", seconds}};
        });
        if (!report) return state.SkipWithError("the hand-over did not finish");
    }
    state.counters["peak_MB"] = (*report)["peak_MB"];
    state.counters["seconds"] = (*report)["seconds"];
}
// 20 is the hand-over measured; fewer, to see what each photo adds.
BENCHMARK(BM_HandOverOfPhotos)->Arg(20)->Arg(4)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// The library, stored through the program's own projects store: records and
// ready-encoded previews as the editors leave them, media files as stand-ins.
bool makeLibrary(const fs::path& home, int projects) {
    return inChild([home, projects] {
               useHome(home);
               ImageWriterApp writer;
               const Bytes clipPreview = jpegBytes(photoImage(3840, 2160, 1));
               const Bytes editedPhoto = jpegBytes(photoImage(2048, 1365, 2));
               const Bytes importedPhoto = jpegBytes(photoImage(800, 533, 3));
               const bool stored = storeLibrary(projects, [&](int i, bool clip) {
                   return clip ? clipPreview : (i % 2 ? editedPhoto : importedPhoto);
               });
               if (!stored) return Report{};
               return Report{{"made", 1}};
           })
        .has_value();
}

// Resident size once the projects screen lists `count` projects and has
// drawn them, and the seconds from launch until it listed them.
std::optional<Report> launchOnLibrary(const fs::path& home, std::size_t count) {
    return inChild([&] {
        useHome(home);
        const auto started = Clock::now();
        double seconds = 0, resident = 0;
        std::optional<Clock::time_point> listed;
        runProgram({}, [&](TintwellProgram& program) {
            const bool onProjects = shown(QStringLiteral("New Project")) != nullptr;
            if (!listed) {
                // The grid builds the cards in view only: the list is counted in the state.
                const auto& projects = program.rootStore().state().tabBar().projects().projects();
                if (!onProjects || projects.size() < count || (count > 0 && projectCards().empty())) return false;
                listed = Clock::now();
                seconds = std::chrono::duration<double>(*listed - started).count();
                return false;
            }
            // A moment for the cards to draw and anything put off to settle; measured while all is on screen.
            if (Clock::now() - *listed < std::chrono::seconds(3)) return false;
            resident = bench::residentMegabytes();
            return true;
        });
        return Report{{"resident_MB", resident}, {"seconds", seconds}};
    });
}

void BM_LibraryOfProjects(benchmark::State& state) {
    const int projects = static_cast<int>(state.range(0));
    std::optional<Report> empty, library;
    for (auto _ : state) {
        const fs::path emptyHome = benchFolder() / "empty-home";
        const fs::path libraryHome = benchFolder() / "library-home";
        if (!prepareHome(emptyHome) || !prepareHome(libraryHome) || !makeLibrary(libraryHome, projects))
            return state.SkipWithError("the homes could not be made");
        empty = launchOnLibrary(emptyHome, 0);
        library = launchOnLibrary(libraryHome, static_cast<std::size_t>(projects));
        if (!empty || !library) return state.SkipWithError("a launch did not reach its projects");
    }
    state.counters["empty_MB"] = (*empty)["resident_MB"];
    state.counters["library_MB"] = (*library)["resident_MB"];
    state.counters["per_project_MB"] = ((*library)["resident_MB"] - (*empty)["resident_MB"]) / projects;
    state.counters["seconds_to_list"] = (*library)["seconds"];
    state.counters["empty_seconds"] = (*empty)["seconds"];
}
// 200 is the library measured; 20, to compare with a program that holds much more per project.
BENCHMARK(BM_LibraryOfProjects)->Arg(200)->Arg(20)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// The photo handed to a launch on a prepared home, from the import's end
// until the editor's preview has its graded picture.
std::optional<Report> openedPhoto(const fs::path& home, const fs::path& photo) {
    return inChild([&] {
        useHome(home);
        std::optional<Clock::time_point> imported;
        double seconds = 0, atImport = 0, importPeak = 0;
        runProgram({photo.string()}, [&](TintwellProgram& program) {
            if (!imported) {
                const auto& root = program.rootStore().state();
                if (root.tabBar().projects().projects().empty() || root.isDrainingImports()) return false;
                imported = Clock::now();
                atImport = bench::residentMegabytes();
                importPeak = bench::peakResidentMegabytes();
                bench::resetPeakResident();
            }
            if (!previewDrawn()) return false;
            seconds = std::chrono::duration<double>(Clock::now() - *imported).count();
            return true;
        });
        return Report{{"seconds", seconds},
                      {"peak_MB", bench::peakResidentMegabytes()},
                      {"at_import_MB", atImport},
                      {"import_peak_MB", importPeak}};
    });
}

void openPhotoBench(benchmark::State& state, const fs::path& photo) {
    std::optional<Report> idle, opened;
    for (auto _ : state) {
        const fs::path idleHome = benchFolder() / "idle-home";
        const fs::path openHome = benchFolder() / "open-home";
        if (!prepareHome(idleHome) || !prepareHome(openHome)) return state.SkipWithError("the homes could not be made");
        idle = launchOnLibrary(idleHome, 0);
        opened = openedPhoto(openHome, photo);
        if (!idle || !opened) return state.SkipWithError("a launch did not finish");
    }
    state.counters["seconds"] = (*opened)["seconds"];
    state.counters["peak_MB"] = (*opened)["peak_MB"];
    state.counters["at_import_MB"] = (*opened)["at_import_MB"];
    state.counters["import_peak_MB"] = (*opened)["import_peak_MB"];
    state.counters["idle_MB"] = (*idle)["resident_MB"];
    state.counters["above_idle_MB"] = (*opened)["peak_MB"] - (*idle)["resident_MB"];
}

void BM_OpenPhoto(benchmark::State& state) {
    const auto files = photos(1);
    if (files.empty()) return state.SkipWithError("the photo could not be made");
    openPhotoBench(state, files.front());
}

void BM_OpenLargePhoto(benchmark::State& state) {
    const auto files = photos(1, 12240, 8160);
    if (files.empty()) return state.SkipWithError("the photo could not be made");
    openPhotoBench(state, files.front());
    state.counters["target_MB"] = 1000;
}

// How many of the editor's stills Documents holds: the importer's editor
// stores an original and a resized one for every project it opens.
std::size_t storedStills(const fs::path& documents) {
    std::size_t count = 0;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(documents, error))
        if (entry.path().filename().string().starts_with("resized_")) ++count;
    return count;
}

// Each file handed to a launch of its own, as a person imports them one by
// one: the import opens the editor, and leaving it (here by quitting) stores
// the project with its stills.
bool importOneByOne(const fs::path& home, const std::vector<fs::path>& files) {
    for (std::size_t i = 0; i < files.size(); ++i) {
        const auto imported = inChild([&] {
            useHome(home);
            const fs::path documents = AppPaths::shared().documents();
            std::optional<Clock::time_point> shownAt;
            runProgram({files[i].string()}, [&](TintwellProgram&) {
                if (!shownAt) {
                    if (!previewDrawn() && !shown(QStringLiteral("Pause"))) return false;
                    shownAt = Clock::now();
                }
                // A moment for the editor to make its stills before it is left.
                return Clock::now() - *shownAt > std::chrono::seconds(3);
            });
            return Report{{"stills", static_cast<double>(storedStills(documents))}};
        }, 300);
        if (!imported || imported->at("stills") < static_cast<double>(i + 1)) return false;
    }
    return true;
}

void BM_LibraryOfImportedProjects(benchmark::State& state) {
    const int projects = static_cast<int>(state.range(0));
    const int clips = projects / 4;
    std::vector<fs::path> files = photos(projects - clips);
    if (files.size() != static_cast<std::size_t>(projects - clips)) return state.SkipWithError("the photos could not be made");
    for (int i = 0; i < clips; ++i) {
        const fs::path clip = shortClip4K(i);
        if (clip.empty()) return state.SkipWithError("a clip could not be made");
        files.push_back(clip);
    }
    std::optional<Report> empty, library;
    for (auto _ : state) {
        const fs::path emptyHome = benchFolder() / "empty-home";
        const fs::path libraryHome = benchFolder() / "imported-library-home";
        if (!prepareHome(emptyHome) || !prepareHome(libraryHome)) return state.SkipWithError("the homes could not be made");
        if (!importOneByOne(libraryHome, files)) return state.SkipWithError("an import did not store its stills");
        empty = launchOnLibrary(emptyHome, 0);
        library = launchOnLibrary(libraryHome, static_cast<std::size_t>(projects));
        if (!empty || !library) return state.SkipWithError("a launch did not reach its projects");
    }
    state.counters["empty_MB"] = (*empty)["resident_MB"];
    state.counters["library_MB"] = (*library)["resident_MB"];
    state.counters["per_project_MB"] = ((*library)["resident_MB"] - (*empty)["resident_MB"]) / projects;
    state.counters["target_per_project_MB"] = 2;
}
BENCHMARK(BM_LibraryOfImportedProjects)->Arg(19)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// Opens a tool of the Adjust tab by its row's title, clicked as a person does.
bool openAdjustTool(const QString& tool) {
    QWidget* modes = shown(QStringLiteral("Editing mode"));
    if (!modes) return false;
    QTest::mouseClick(modes, Qt::LeftButton, Qt::NoModifier, QPoint(modes->width() / 2, modes->height() / 2));
    QWidget* row = shown(tool);
    if (!row) return false;
    QTest::mouseClick(row, Qt::LeftButton, Qt::NoModifier, QPoint(row->width() / 2, row->height() / 2));
    return true;
}

enum class EditorStep { paused, trimming, exporting };


// The export options' Pro HEVC at the clip's own size, the sheet's defaults
// once Pro is chosen, then the sheet's own Export; false until the sheet is up.
bool startProHEVCExport() {
    // The card is the largest visible widget named as its title, which its title label reads too.
    QWidget* card = nullptr;
    for (QWidget* w : QApplication::allWidgets())
        if (w->isVisible() && w->accessibleName() == QStringLiteral("Export options") &&
            (!card || w->width() * w->height() > card->width() * card->height()))
            card = w;
    if (!card) return false;
    QWidget* tabs = shown(QStringLiteral("Export type"), card);
    if (!tabs) return false;
    clickMiddle(tabs, QPoint(tabs->width() * 3 / 4, tabs->height() / 2));
    QWidget* hevc = shown(QStringLiteral("HEVC"), card);
    QWidget* start = shown(QStringLiteral("Export"), card);
    if (!hevc || !start) return false;
    clickMiddle(hevc);
    clickMiddle(start);
    return true;
}

// What the export screen was asked to write, as numbers to hand to another
// process; none when its grade is not the fresh import's, which the export
// alone uses.
std::optional<Report> exportChosen(TintwellProgram& program, const fs::path& clip) {
    const auto& exporting = program.rootStore().state().tabBar().projects().exportState();
    if (!exporting || !exporting->proSettings()) return std::nullopt;
    const ProjectData imported = ProjectData::make(ProjectType::video(clip));
    if (exporting->editCollection() != imported.editCollection || exporting->selectedFilter() ||
        !exporting->masks().empty() || !exporting->crop().isIdentity() || exporting->trim())
        return std::nullopt;
    const ProExportSettings& settings = *exporting->proSettings();
    return Report{{"codec", static_cast<double>(settings.codec)},
                  {"resolution", static_cast<double>(settings.resolution)},
                  {"fps", static_cast<double>(settings.fps)},
                  {"bitrate", static_cast<double>(settings.bitrate)},
                  {"follows_suggested", settings.followsSuggested ? 1 : 0},
                  {"follows_minimum", settings.followsMinimum ? 1 : 0},
                  {"quality", static_cast<double>(exporting->videoQuality().value_or(VideoQuality::p1080))}};
}

// The same export alone: the export screen's render of the same clip with the
// same settings, in a process that is nothing but that render, as the idle
// program leaves the encoder answers. Its peak, in MB.
std::optional<Report> exportAlone(const fs::path& clip, const Report& chosen) {
    return inChild([&] {
        ProExportSettings settings;
        settings.codec = static_cast<ProExportCodec>(chosen.at("codec"));
        settings.resolution = static_cast<VideoQuality>(chosen.at("resolution"));
        settings.fps = static_cast<std::int64_t>(chosen.at("fps"));
        settings.bitrate = static_cast<std::int64_t>(chosen.at("bitrate"));
        settings.followsSuggested = chosen.at("follows_suggested") != 0;
        settings.followsMinimum = chosen.at("follows_minimum") != 0;
        const ProjectData imported = ProjectData::make(ProjectType::video(clip));
        const auto loader = std::make_shared<LutLoader>();
        const fs::path movie = benchFolder() / "alone.mov";
        const VideoRenderJob job{.loader = loader,
                                 .sourceURL = clip,
                                 .outputURL = movie,
                                 .quality = static_cast<VideoQuality>(chosen.at("quality")),
                                 .grade = VideoGrade{.edits = imported.editCollection,
                                                     .filterIntensity = imported.filterIntensity}};
        (void)ExportEncoderProbe::shared().cached();
        bench::resetPeakResident();
        const auto failed = ExportClient::live().renderPro(job, settings, std::make_shared<ProExportHandle>(),
                                                           [](float) {});
        const double peak = bench::peakResidentMegabytes();
        fs::remove(movie);
        return failed ? Report{} : Report{{"peak_MB", peak}};
    }, 900);
}

// The clip opens in the editor and plays; once it has shown frames it is
// paused, and the resident size a few seconds later is the paused editor's,
// beside the peak while it played. Trimming, the trim band then comes up over
// the paused picture with its filmstrip, and its resident size once the strip
// is made is the trimming editor's, beside the peak meanwhile.
void pausedVideoEditor(benchmark::State& state, bool tenBitHEVC, EditorStep step) {
    const fs::path clip = clip4K(tenBitHEVC);
    if (clip.empty()) return state.SkipWithError("the clip could not be made");
    std::optional<Report> report;
    for (auto _ : state) {
        const fs::path home = benchFolder() / "video-home";
        if (!prepareHome(home)) return state.SkipWithError("the first launch failed");
        report = inChild([&] {
            useHome(home);
            std::optional<Clock::time_point> playing, paused, trimming;
            bool exportAsked = false, exporting = false;
            double resident = 0, playingPeak = 0, pausedResident = 0, trimPeak = 0;
            std::optional<Report> chosen;
            runProgram({clip.string()}, [&](TintwellProgram& program) {
                if (!playing) {
                    if (!shown(QStringLiteral("Video")) || !shown(QStringLiteral("Pause"))) return false;
                    playing = Clock::now();
                    return false;
                }
                if (!paused) {
                    if (Clock::now() - *playing < std::chrono::seconds(3)) return false;
                    auto* pause = qobject_cast<QAbstractButton*>(shown(QStringLiteral("Pause")));
                    if (!pause) return false;
                    playingPeak = bench::peakResidentMegabytes();
                    pause->click();
                    paused = Clock::now();
                    return false;
                }
                // What the paused editor settles to once its decoding ahead is done.
                if (Clock::now() - *paused < std::chrono::seconds(4)) return false;
                if (step == EditorStep::paused) {
                    resident = bench::residentMegabytes();
                    return true;
                }
                if (step == EditorStep::exporting) {
                    if (!exportAsked) {
                        auto* exportButton = qobject_cast<QAbstractButton*>(shown(QStringLiteral("Export")));
                        if (!exportButton) return false;
                        pausedResident = bench::residentMegabytes();
                        bench::resetPeakResident();
                        clickMiddle(exportButton);
                        exportAsked = true;
                        return false;
                    }
                    if (!exporting) {
                        exporting = startProHEVCExport();
                        return false;
                    }
                    if (!showsText(QStringLiteral("Saved to your library"))) return false;
                    resident = bench::peakResidentMegabytes();
                    chosen = exportChosen(program, clip);
                    return true;
                }
                if (!trimming) {
                    pausedResident = bench::residentMegabytes();
                    bench::resetPeakResident();
                    if (!openAdjustTool(QStringLiteral("Trim"))) return false;
                    trimming = Clock::now();
                    return false;
                }
                // The band's filmstrip, plain and graded, is made within these few seconds.
                if (!shown(QStringLiteral("Trim bar")) || Clock::now() - *trimming < std::chrono::seconds(8)) return false;
                resident = bench::residentMegabytes();
                trimPeak = bench::peakResidentMegabytes();
                return true;
            });
            Report measured{{"resident_MB", resident}, {"playing_peak_MB", playingPeak}};
            if (step == EditorStep::trimming) {
                measured["paused_MB"] = pausedResident;
                measured["trim_peak_MB"] = trimPeak;
            }
            if (step == EditorStep::exporting) {
                if (!chosen) return Report{};
                measured.insert(chosen->begin(), chosen->end());
                measured["paused_MB"] = pausedResident;
            }
            return measured;
        }, 900);
        if (!report) return state.SkipWithError("the editor did not play the clip");
    }
    const bool trims = step == EditorStep::trimming;
    if (step == EditorStep::exporting) {
        const auto alone = exportAlone(clip, *report);
        if (!alone) return state.SkipWithError("the export alone failed");
        state.counters["export_peak_MB"] = (*report)["resident_MB"];
        state.counters["paused_MB"] = (*report)["paused_MB"];
        state.counters["alone_peak_MB"] = alone->at("peak_MB");
        state.counters["above_alone_MB"] = (*report)["resident_MB"] - alone->at("peak_MB");
        state.counters["target_MB"] = 2000;
        return;
    }
    state.counters[trims ? "trimming_MB" : "paused_MB"] = (*report)["resident_MB"];
    state.counters["playing_peak_MB"] = (*report)["playing_peak_MB"];
    if (trims) {
        state.counters["paused_MB"] = (*report)["paused_MB"];
        state.counters["trim_peak_MB"] = (*report)["trim_peak_MB"];
    }
    state.counters["target_MB"] = 1200;
}

void BM_PausedVideoEditor4K(benchmark::State& state) { pausedVideoEditor(state, false, EditorStep::paused); }
void BM_PausedVideoEditor4KHEVC10(benchmark::State& state) { pausedVideoEditor(state, true, EditorStep::paused); }
void BM_TrimmingVideoEditor4KHEVC10(benchmark::State& state) { pausedVideoEditor(state, true, EditorStep::trimming); }
void BM_ExportingVideoEditor4K(benchmark::State& state) { pausedVideoEditor(state, false, EditorStep::exporting); }
void BM_ExportingVideoEditor4KHEVC10(benchmark::State& state) { pausedVideoEditor(state, true, EditorStep::exporting); }
BENCHMARK(BM_PausedVideoEditor4K)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_PausedVideoEditor4KHEVC10)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_TrimmingVideoEditor4KHEVC10)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_ExportingVideoEditor4K)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_ExportingVideoEditor4KHEVC10)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// A camera photo of 100 megapixels (12240 x 8160) or 75 (10608 x 7072), made
// once and kept between runs.
fs::path largePhoto(int megapixels) {
    const int width = megapixels == 100 ? 12240 : 10608, height = megapixels == 100 ? 8160 : 7072;
    const fs::path file = benchFolder() / "photos" / ("IMG_" + std::to_string(megapixels) + "MP.jpg");
    if (fs::exists(file)) return file;
    const bool made = inChild([&] {
                          ImageWriterApp writer;
                          fs::create_directories(file.parent_path());
                          const auto partial = fs::path(file).concat(".part");
                          if (!photoImage(width, height, 7).save(QString::fromStdString(partial.string()), "JPEG", 92))
                              return Report{};
                          fs::rename(partial, file);
                          return Report{{"made", 1}};
                      }).has_value();
    return made ? file : fs::path{};
}

// `tintwell` given the large photo, which opens in the editor; once its
// preview is drawn a look is picked (second argument 1) or not (0), and the
// photo is exported at full size with Export, as a person does. Counters: the whole program's peak from the click until the
// photo is saved (the target is under two float frames of the photo: 3.2 GB
// for 100 MP, 2.4 GB for 75), the editor's resident size before the click,
// and the seconds the export took.
void BM_ExportLargePhoto(benchmark::State& state) {
    const int megapixels = static_cast<int>(state.range(0));
    const bool withLook = state.range(1) != 0;
    const fs::path photo = largePhoto(megapixels);
    if (photo.empty()) return state.SkipWithError("the photo could not be made");
    std::optional<Report> report;
    for (auto _ : state) {
        const fs::path home = benchFolder() / "large-photo-home";
        if (!prepareHome(home)) return state.SkipWithError("the first launch failed");
        report = inChild([&] {
            useHome(home);
            std::optional<Clock::time_point> clicked, graded;
            double editor = 0, seconds = 0;
            runProgram({photo.string()}, [&](TintwellProgram&) {
                if (!graded && withLook) {
                    QWidget* look = shown(QStringLiteral("Cinematic"));
                    if (!previewDrawn() || !look) return false;
                    clickMiddle(look);
                    graded = Clock::now();
                    return false;
                }
                // A moment for the editor to draw the graded preview.
                if (graded && Clock::now() - *graded < std::chrono::seconds(2)) return false;
                if (!clicked) {
                    auto* exportButton = qobject_cast<QAbstractButton*>(shown(QStringLiteral("Export")));
                    if (!previewDrawn() || !exportButton) return false;
                    editor = bench::residentMegabytes();
                    bench::resetPeakResident();
                    clicked = Clock::now();
                    clickMiddle(exportButton);
                    return false;
                }
                if (!showsText(QStringLiteral("Saved to your library"))) return false;
                seconds = std::chrono::duration<double>(Clock::now() - *clicked).count();
                return true;
            });
            return Report{{"export_peak_MB", bench::peakResidentMegabytes()}, {"editor_MB", editor}, {"seconds", seconds}};
        }, 900);
        if (!report) return state.SkipWithError("the export did not finish");
    }
    state.counters["export_peak_MB"] = (*report)["export_peak_MB"];
    state.counters["editor_MB"] = (*report)["editor_MB"];
    state.counters["seconds"] = (*report)["seconds"];
    // Two float frames: 16 bytes a pixel, twice.
    state.counters["target_MB"] = 2 * 16.0 * megapixels;
}
BENCHMARK(BM_ExportLargePhoto)->Args({100, 1})->Args({100, 0})->Args({75, 1})->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

BENCHMARK(BM_OpenPhoto)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_OpenLargePhoto)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    return tw::bench::runWithTheProgramsHeap(argc, argv);
}
