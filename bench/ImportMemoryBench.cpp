// The whole program's peak while a photo becomes a project and while a
// project's photo first opens from the grid, each run in a process of its own,
// composed as main() composes it over a TINTWELL_HOME of its own:
//
// ImportPhoto/<megapixels>/<route>/<png>: a JPEG of 100 megapixels
//   (12240 x 8160) or 24 (6000 x 4000), or with png 1 the same picture as a
//   PNG (which no DCT can reduce), imported through one route: 0, handed to `tintwell`
//   on its command line; 1, picked through New Project, Photos; 2, picked
//   through New Project, Files; 3, handed to the running program by a second
//   `tintwell` with the file, as the desktop's Open With does. Every route
//   opens the editor on the new project. Counters: the peak resident size from the start of the import
//   (the launch for the command line, the click on New Project or the second
//   program's start otherwise) until the
//   editor's preview has its picture and its stills are stored (MB), the idle
//   program at the projects screen before it, and the target (1 GB for 100 MP,
//   600 MB for 24).
// OpenPhotoFromGrid/<megapixels>/<png>: a launch on a home that holds that one
//   imported photo (imported and left by a launch of its own, as a person
//   does); its card is clicked once the grid shows it. Counters: the peak from
//   the click until the editor's preview has its picture (MB), the idle
//   program before the click, and the target.
//
// Run with QT_QPA_PLATFORM=offscreen (set when absent).
#include "ProgramRun.h"
#include "ResidentMemory.h"

#include "Platform/Foundation/Bundle.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>

#include <benchmark/benchmark.h>

namespace {

using namespace tw;
using namespace tw::bench;
using Clock = std::chrono::steady_clock;

enum class Route { handOver = 0, photos = 1, files = 2, runningProgram = 3 };

fs::path photoOf(int megapixels, bool png) {
    const auto files = megapixels == 100 ? photos(1, 12240, 8160) : photos(1);
    if (files.empty() || !png) return files.empty() ? fs::path{} : files.front();
    const fs::path file = fs::path(files.front()).replace_extension(".png");
    if (fs::exists(file)) return file;
    const bool made = inChild([&] {
                          ImageWriterApp writer;
                          const auto partial = fs::path(file).concat(".part");
                          if (!QImage(QString::fromStdString(files.front().string()))
                                   .save(QString::fromStdString(partial.string()), "PNG"))
                              return Report{};
                          fs::rename(partial, file);
                          return Report{{"made", 1}};
                      }).has_value();
    return made ? file : fs::path{};
}

double targetFor(int megapixels) { return megapixels == 100 ? 1000 : 600; }

bool atProjectsScreen() { return shown(QStringLiteral("New Project")) && !shown(QStringLiteral("Continue")); }

// Clicks the open menu's entry that reads `text`; false while no menu shows it.
bool chooseMenuEntry(const QString& text) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* menu = qobject_cast<QMenu*>(w); menu && menu->isVisible())
            for (QAction* action : menu->actions())
                if (action->text().remove(QLatin1Char('&')) == text) {
                    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(action).center());
                    return true;
                }
    return false;
}

// Types the file into the open file dialog and accepts it; false while no
// dialog is up (the first pick of Photos asks for access first).
bool chooseFile(const fs::path& file) {
    if (auto* allow = qobject_cast<QAbstractButton*>(shown(QStringLiteral("Continue")))) allow->click();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QFileDialog*>(w); dialog && dialog->isVisible()) {
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (!name) return false;
            name->setFocus();
            name->setText(QString::fromStdString(file.string()));
            QTest::keyClick(name, Qt::Key_Return);
            return true;
        }
    return false;
}

// The editor draws its picture, then stores the new project's stills.
constexpr auto kStillsStored = std::chrono::seconds(3);

std::optional<Report> importedThrough(const fs::path& home, const fs::path& photo, Route route) {
    return inChild([&] {
        useHome(home);
        enum class Step { idle, menu, dialog, opening, storing } step = route == Route::handOver ? Step::opening : Step::idle;
        QProcess second;
        double idle = 0;
        std::optional<Clock::time_point> drawn;
        std::vector<std::string> arguments;
        if (route == Route::handOver) arguments.push_back(photo.string());
        // The photo library shows the Pictures folder only: the photo is placed there, as a camera's import does.
        fs::path picked = photo;
        if (route == Route::photos) {
            picked = AppPaths::shared().pictures() / photo.filename();
            std::error_code ec;
            fs::create_directories(picked.parent_path(), ec);
            fs::remove(picked, ec);
            fs::create_hard_link(photo, picked, ec);
            if (ec) fs::copy_file(photo, picked, ec);
        }
        runProgram(arguments, [&](TintwellProgram&) {
            switch (step) {
            case Step::idle:
                if (!atProjectsScreen()) return false;
                idle = residentMegabytes();
                resetPeakResident();
                if (route == Route::runningProgram) {
                    // The program's executable is built beside the benchmarks.
                    const fs::path program = Bundle::executablePath().value_or(fs::path()).parent_path() / "tintwell";
                    second.setProcessChannelMode(QProcess::ForwardedChannels);
                    second.start(QString::fromStdString(program.string()), {QString::fromStdString(photo.string())});
                    step = Step::opening;
                    return false;
                }
                clickMiddle(shown(QStringLiteral("New Project")));
                step = Step::menu;
                return false;
            case Step::menu:
                if (chooseMenuEntry(route == Route::photos ? QStringLiteral("Photos") : QStringLiteral("Files")))
                    step = Step::dialog;
                return false;
            case Step::dialog:
                if (chooseFile(picked)) step = Step::opening;
                return false;
            case Step::opening:
                if (!previewDrawn()) return false;
                drawn = Clock::now();
                step = Step::storing;
                return false;
            case Step::storing: return Clock::now() - *drawn > kStillsStored;
            }
            return true;
        });
        return Report{{"peak_MB", peakResidentMegabytes()}, {"idle_MB", idle}};
    }, 900);
}

void BM_ImportPhoto(benchmark::State& state) {
    const int megapixels = static_cast<int>(state.range(0));
    const auto route = static_cast<Route>(state.range(1));
    const fs::path photo = photoOf(megapixels, state.range(2) != 0);
    if (photo.empty()) return state.SkipWithError("the photo could not be made");
    std::optional<Report> report;
    for (auto _ : state) {
        const fs::path home = benchFolder() / "import-home";
        if (!prepareHome(home)) return state.SkipWithError("the first launch failed");
        report = importedThrough(home, photo, route);
        if (!report) return state.SkipWithError("the import did not reach the editor");
    }
    state.counters["peak_MB"] = (*report)["peak_MB"];
    if (route != Route::handOver) state.counters["idle_MB"] = (*report)["idle_MB"];
    state.counters["target_MB"] = targetFor(megapixels);
}
BENCHMARK(BM_ImportPhoto)
    ->ArgNames({"MP", "route", "png"})
    ->Args({100, 0, 0})
    ->Args({100, 1, 0})
    ->Args({100, 2, 0})
    ->Args({100, 3, 0})
    ->Args({24, 0, 0})
    ->Args({24, 1, 0})
    ->Args({24, 2, 0})
    ->Args({24, 3, 0})
    ->Args({24, 0, 1})
    ->Args({24, 1, 1})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

void BM_OpenPhotoFromGrid(benchmark::State& state) {
    const int megapixels = static_cast<int>(state.range(0));
    const fs::path photo = photoOf(megapixels, state.range(1) != 0);
    if (photo.empty()) return state.SkipWithError("the photo could not be made");
    std::optional<Report> report;
    for (auto _ : state) {
        const fs::path home = benchFolder() / "grid-open-home";
        if (!prepareHome(home) || !importedThrough(home, photo, Route::handOver))
            return state.SkipWithError("the photo could not be imported");
        report = inChild([&] {
            useHome(home);
            bool clicked = false;
            double idle = 0;
            runProgram({}, [&](TintwellProgram&) {
                if (!clicked) {
                    const auto cards = projectCards();
                    if (!atProjectsScreen() || cards.empty() || !cards.front()->isVisible()) return false;
                    idle = residentMegabytes();
                    resetPeakResident();
                    clickMiddle(cards.front());
                    clicked = true;
                    return false;
                }
                return previewDrawn();
            });
            return Report{{"peak_MB", peakResidentMegabytes()}, {"idle_MB", idle}};
        }, 600);
        if (!report) return state.SkipWithError("the photo did not open");
    }
    state.counters["peak_MB"] = (*report)["peak_MB"];
    state.counters["idle_MB"] = (*report)["idle_MB"];
    state.counters["target_MB"] = targetFor(megapixels);
}
BENCHMARK(BM_OpenPhotoFromGrid)
    ->ArgNames({"MP", "png"})
    ->Args({24, 0})
    ->Args({100, 0})
    ->Args({24, 1})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    return tw::bench::runWithTheProgramsHeap(argc, argv);
}
