// The whole program on a large library, each launch in a process of its own,
// composed as main() composes it over a TINTWELL_HOME of its own.
//
// LibraryAtScale/10000: a launch on a home of 10,000 stored projects (a
// quarter of them clips), each with a card picture of its own (a small real
// JPEG, 640 x 360 for clips and 480 x 640 for photos, as the store keeps
// previews). The store is written through the program's own projects store
// and the pictures directly, rather than by importing 10,000 files.
// Counters:
//   first_cards_s     seconds from launch until the projects screen shows its first cards
//   first_pictures_s  ... until those cards have their pictures
//   sweep_done_s      ... until the launch sweep of orphaned files has finished
//   launch_stall_s    the longest the event loop went without a turn (its 20 ms timer
//                     late) from the first turn until the screen settled
//   peak_MB           the process's peak resident size from launch until the screen settled
//                     and the sweep finished
//   settled_MB        resident size 3 s after the first cards, the sweep finished
//   scroll_peak_MB    peak while scrolling from the first card to the last and back,
//                     the peak reset before the scroll
//   after_scroll_MB   resident size once back at the top
//   scroll_s          seconds the scroll took, a page at a time
//   select_all_s, end_selection_s, sort_s
//                     seconds from Select and Select All, from leaving selection, and from
//                     sorting oldest first, until the screen has redrawn
// The target: first cards within 3 s, never more than 500 MB.
//
// LibraryAtScale/1000: the same with 1,000 projects, to see what each one adds.
//
// The library is made once per size and kept between runs in the benchmark's
// temporary folder. Run with QT_QPA_PLATFORM=offscreen (set when absent).
#include "ProgramRun.h"
#include "ResidentMemory.h"

#include "Common/Utils/MediaImport/OrphanCleanupTask.h"
#include "Features/TabBar/ProjectsTab/Projects/View/Grid/GridPictureCache.h"

#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <fstream>

namespace {

using namespace tw;
using namespace tw::bench;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Its own folder: a library of this size takes long to make, and is kept between runs.
fs::path libraryFolder() {
    static const fs::path folder = fs::temp_directory_path() / "tw-library-scale-bench";
    return folder;
}

// The project cards on screen: a card is named as its caption reads.
std::vector<QWidget*> visibleCards() {
    std::vector<QWidget*> cards;
    for (QWidget* w : QApplication::allWidgets())
        if (w->isVisible() && w->accessibleName().startsWith(QStringLiteral("Project, ")) && !w->visibleRegion().isEmpty())
            cards.push_back(w);
    return cards;
}

QScrollArea* gridScroll() {
    for (QWidget* w : QApplication::allWidgets())
        if (w->objectName() == QStringLiteral("projectsGridScroll")) return qobject_cast<QScrollArea*>(w);
    return nullptr;
}

// A card picture of its own: a gradient with the project's number and a band
// of its own colour, so no two files are alike.
QByteArray pictureJPEG(int index, bool clip) {
    const QSize size = clip ? QSize(640, 360) : QSize(480, 640);
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, size.width(), size.height());
    gradient.setColorAt(0, QColor::fromHsv(index * 37 % 360, 160, 200));
    gradient.setColorAt(1, QColor::fromHsv(index * 91 % 360, 200, 90));
    painter.fillRect(image.rect(), gradient);
    painter.fillRect(QRect(0, size.height() / 3, size.width(), size.height() / 6), QColor::fromHsv(index % 360, 255, 255));
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setPixelSize(size.height() / 5);
    painter.setFont(font);
    painter.drawText(image.rect(), Qt::AlignCenter, QString::number(index));
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 85);
    return bytes;
}

// The library, stored through the program's own projects store; the media files are stand-ins.
bool makeLibrary(const fs::path& home, int projects) {
    const fs::path ready = home / "library-made";
    if (fs::exists(ready)) return true;
    if (!prepareHome(home)) return false;
    return inChild([home, projects, ready] {
               useHome(home);
               ImageWriterApp writer;
               const bool stored = storeLibrary(projects, [](int i, bool clip) {
                   const QByteArray jpeg = pictureJPEG(i, clip);
                   return Bytes(jpeg.begin(), jpeg.end());
               });
               if (!stored) return Report{};
               std::ofstream(ready) << projects;
               return Report{{"made", 1}};
           },
           3600)
        .has_value();
}

std::optional<Report> launchAndScroll(const fs::path& home) {
    return inChild([&] {
        useHome(home);
        const auto started = Clock::now();
        const auto since = [&](Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); };
        Report report;
        std::optional<Clock::time_point> firstCards, scrollStarted;
        bool swept = false;
        bool pictured = false, goingDown = true;
        std::optional<Clock::time_point> lastTurn;
        double longestGap = 0;
        runProgram({}, [&](TintwellProgram& program) {
            if (!scrollStarted) {
                const auto now = Clock::now();
                if (lastTurn) longestGap = std::max(longestGap, std::chrono::duration<double>(now - *lastTurn).count());
                lastTurn = now;
            }
            // The store here always opens, so a launch always starts the sweep.
            if (!swept) {
                const auto sweep = orphanCleanupTask();
                if (sweep && sweep->valid() && sweep->wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
                    swept = true;
                    report["sweep_done_s"] = since(started);
                }
            }
            if (!firstCards) {
                if (!shown(QStringLiteral("New Project")) || visibleCards().empty()) return false;
                firstCards = Clock::now();
                report["first_cards_s"] = since(started);
                return false;
            }
            if (!pictured) {
                auto& cache = GridPictureCache::shared();
                if (cache.count() < visibleCards().size()) return false;
                pictured = true;
                report["first_pictures_s"] = since(started);
            }
            if (!swept) return false;
            if (!scrollStarted) {
                // The screen settled: what stays resident, then the peak so far.
                if (Clock::now() - *firstCards < std::chrono::seconds(3)) return false;
                report["settled_MB"] = bench::residentMegabytes();
                report["peak_MB"] = bench::peakResidentMegabytes();
                report["launch_stall_s"] = longestGap;
                bench::resetPeakResident();
                scrollStarted = Clock::now();
                return false;
            }
            // A page a step, as a person paging through; each step gets one
            // turn of the event loop to build its tiles and ask for their pictures.
            QScrollBar* bar = gridScroll() ? gridScroll()->verticalScrollBar() : nullptr;
            if (!bar) return true;
            if (goingDown) {
                bar->setValue(std::min(bar->maximum(), bar->value() + bar->pageStep()));
                if (bar->value() >= bar->maximum()) goingDown = false;
                return false;
            }
            bar->setValue(std::max(0, bar->value() - bar->pageStep()));
            if (bar->value() > 0) return false;
            report["scroll_s"] = since(*scrollStarted);
            report["scroll_peak_MB"] = bench::peakResidentMegabytes();
            report["after_scroll_MB"] = bench::residentMegabytes();
            // What a person waits for after a click on a library this size:
            // the reduce and the redraw of the screen, timed to the end of the
            // event loop turns that follow.
            const auto timed = [&](std::vector<ProjectsReducer::Action> actions) {
                const auto from = Clock::now();
                for (auto& action : actions)
                    program.rootStore().send(
                        AppReducer::Action{AppReducer::tabBar{TabBarReducer::Action{TabBarReducer::projects{std::move(action)}}}});
                for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
                return since(from);
            };
            namespace pa = ProjectsActions;
            report["select_all_s"] = timed({ProjectsReducer::Action{pa::selectTapped{}},
                                            ProjectsReducer::Action{pa::selectAllTapped{}}});
            report["end_selection_s"] = timed({ProjectsReducer::Action{pa::cancelSelectionTapped{}}});
            report["sort_s"] = timed({ProjectsReducer::Action{pa::setSortOrder{SortOrder::oldestFirst}}});
            // The order is a setting the home keeps: the next run starts from the same one.
            (void)timed({ProjectsReducer::Action{pa::setSortOrder{SortOrder::newestFirst}}});
            return true;
        });
        return report;
    }, 1800);
}

void BM_LibraryAtScale(benchmark::State& state) {
    const int projects = static_cast<int>(state.range(0));
    const fs::path home = libraryFolder() / ("library-" + std::to_string(projects));
    if (!makeLibrary(home, projects)) return state.SkipWithError("the library could not be made");
    std::optional<Report> report;
    for (auto _ : state) {
        report = launchAndScroll(home);
        if (!report || !report->contains("scroll_peak_MB")) return state.SkipWithError("the launch did not finish");
    }
    for (const auto& [key, value] : *report) state.counters[key] = value;
}
BENCHMARK(BM_LibraryAtScale)->Arg(10000)->Arg(1000)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    return tw::bench::runWithTheProgramsHeap(argc, argv);
}
