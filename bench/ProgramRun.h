#pragma once

// The whole program as main() composes it, run by the memory benchmarks in
// processes of their own over a TINTWELL_HOME of their own, with the photos
// they hand it (made once by a process of their own and kept between runs).
#include "App/ProgramInstance.h"
#include "App/TintwellProgram.h"
#include "Features/TabBar/Settings/View/DesktopSettingsClient.h"
#include "Persistence/Projects/ProjectsStore.h"
#include "Platform/Foundation/AppPaths.h"
#include "Platform/Foundation/FileIO.h"
#include "Platform/Services/CrashReporter.h"
#include "UI/ImageCanvas.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace tw::bench {

namespace fs = std::filesystem;

constexpr int kPhotoWidth = 6000, kPhotoHeight = 4000;

inline fs::path benchFolder() {
    static const fs::path folder = fs::temp_directory_path() / "tw-program-memory-bench";
    return folder;
}

using Report = std::map<std::string, double>;

// Runs `body` in a child process and gives back what it reported, "key value"
// per line; empty when the child failed or ran past `timeoutSeconds`. What
// the child threw is told on stderr.
inline std::optional<Report> inChild(const std::function<Report()>& body, int timeoutSeconds = 600) {
    int channel[2];
    if (::pipe(channel) != 0) return std::nullopt;
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
        ::close(channel[0]);
        ::alarm(static_cast<unsigned>(timeoutSeconds));
        Report report;
        try {
            report = body();
        } catch (const std::exception& error) {
            std::fprintf(stderr, "%s\n", error.what());
        }
        std::ostringstream text;
        for (const auto& [key, value] : report) text << key << ' ' << value << '\n';
        const std::string bytes = text.str();
        const bool written = ::write(channel[1], bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
        std::fflush(stderr);
        _exit(written && !report.empty() ? 0 : 1);
    }
    ::close(channel[1]);
    std::string received;
    char buffer[4096];
    for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) > 0;) received.append(buffer, static_cast<std::size_t>(n));
    ::close(channel[0]);
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    Report report;
    std::istringstream lines(received);
    for (std::string key; lines >> key;) lines >> report[key];
    return report;
}

// Switches this process to `home`: made before anything asks for the paths.
inline void useHome(const fs::path& home) {
    ::setenv("TINTWELL_HOME", home.c_str(), 1);
    AppPaths::setShared(AppPaths::fromEnvironment());
}

inline std::vector<QWidget*> projectCards() {
    std::vector<QWidget*> cards;
    for (QWidget* w : QApplication::allWidgets())
        if (w->accessibleName().startsWith(QStringLiteral("Project, "))) cards.push_back(w);
    return cards;
}

// A visible widget named `name`, or a button that reads it; inside `within` when given.
inline QWidget* shown(const QString& name, QWidget* within = nullptr) {
    for (QWidget* w : within ? within->findChildren<QWidget*>() : QApplication::allWidgets()) {
        if (!w->isVisible()) continue;
        if (w->accessibleName() == name) return w;
        if (auto* button = qobject_cast<QAbstractButton*>(w); button && button->text() == name) return w;
    }
    return nullptr;
}

// The editor's preview once it holds a picture.
inline bool previewDrawn() {
    QWidget* preview = shown(QStringLiteral("Preview"));
    if (!preview) return false;
    const auto* canvas = preview->findChild<ImageCanvas*>();
    return canvas && canvas->hasPicture();
}

// Image files are written through Qt's codecs, which want an application object.
struct ImageWriterApp {
    int argc = 1;
    char name[9] = "tw-bench";
    char* argv[2] = {name, nullptr};
    QGuiApplication app{argc, argv};
};

// One launch of the program, as main() makes it; `started` is given it once
// its window shows, before its loop runs, and the run ends when the loop does.
inline void launchProgram(std::vector<std::string> arguments,
                          const std::function<void(QApplication&, TintwellProgram&)>& started) {
    int argc = 1;
    char name[] = "tintwell";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    configureApplication(app);
    // The stores are this launch's alone, as main() claims them.
    auto instance = ProgramInstance::claim(AppPaths::shared());
    if (!instance) throw std::runtime_error("another launch holds the benchmark home's stores");
    TintwellProgram program(app, std::move(instance), std::move(arguments), DesktopSettingsServices::live(),
                            FileWrites::system());
    program.window().resize(1440, 900);
    program.window().show();
    started(app, program);
    QApplication::exec();
}

// One launch polled every 20 ms by `poll`, which returns true once the run is over.
inline void runProgram(std::vector<std::string> arguments, const std::function<bool(TintwellProgram&)>& poll) {
    launchProgram(std::move(arguments), [&poll](QApplication& app, TintwellProgram& program) {
        auto* timer = new QTimer(&app);
        QObject::connect(timer, &QTimer::timeout, [timer, &poll, &program] {
            if (poll(program)) {
                timer->stop();
                program.window().close();
            }
        });
        timer->start(20);
    });
}

// One launch running `script` once its loop has started; the run ends when
// the script returns. The script runs the loop itself while it waits.
inline void runScript(std::vector<std::string> arguments, const std::function<void(TintwellProgram&)>& script) {
    launchProgram(std::move(arguments), [&script](QApplication&, TintwellProgram& program) {
        QTimer::singleShot(0, [&script, &program] {
            script(program);
            program.window().close();
        });
    });
}

// Runs the event loop until `done` holds; false when `timeout` passed first.
inline bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = std::chrono::seconds(60)) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

inline void settle(std::chrono::milliseconds time) {
    waitUntil([] { return false; }, time);
}

inline bool showsText(const QString& text) {
    for (QWidget* w : QApplication::allWidgets())
        if (auto* label = qobject_cast<QLabel*>(w); label && label->isVisible() && label->text().contains(text)) return true;
    return false;
}

// A first launch on a home emptied of any earlier run, through its first
// screens, so the measured launch opens on the projects screen as every later
// one does.
inline bool prepareHome(const fs::path& home) {
    fs::remove_all(home);
    return inChild([home] {
               useHome(home);
               int calm = 0;
               runProgram({}, [&](TintwellProgram&) {
                   if (QWidget* next = shown(QStringLiteral("Continue"))) {
                       if (auto* button = qobject_cast<QAbstractButton*>(next)) button->click();
                       calm = 0;
                       return false;
                   }
                   calm = shown(QStringLiteral("New Project")) ? calm + 1 : 0;
                   return calm > 50;
               });
               return Report{{"ready", 1}};
           })
        .has_value();
}

// A camera's photo: a smooth scene with fine texture, so it codes as a real one does.
inline QImage photoImage(int width, int height, int seed) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int grain = static_cast<int>((static_cast<unsigned>(x * 7919 + y * 104729 + seed * 31) * 2654435761u) >> 28);
            const double wave = 20 * std::sin((x + seed * 50) / 90.0) * std::cos(y / 70.0);
            row[x] = qRgb(std::clamp(40 + 160 * x / width + grain + static_cast<int>(wave), 0, 255),
                          std::clamp(60 + 140 * y / height + grain, 0, 255),
                          std::clamp(200 - 120 * x / width + grain - static_cast<int>(wave), 0, 255));
        }
    }
    return image;
}

inline Bytes jpegBytes(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 90);
    return Bytes(bytes.begin(), bytes.end());
}

// The photos, made once and kept between runs.
inline std::vector<fs::path> photos(int count, int width = kPhotoWidth, int height = kPhotoHeight) {
    const fs::path folder = benchFolder() / ("photos-" + std::to_string(width) + "x" + std::to_string(height));
    std::vector<fs::path> files;
    for (int i = 0; i < count; ++i) files.push_back(folder / ("IMG_" + std::to_string(1000 + i) + ".jpg"));
    if (std::ranges::all_of(files, [](const fs::path& f) { return fs::exists(f); })) return files;
    const bool made = inChild([&] {
                          ImageWriterApp writer;
                          fs::create_directories(folder);
                          for (int i = 0; i < count; ++i) {
                              if (fs::exists(files[static_cast<std::size_t>(i)])) continue;
                              const auto partial = fs::path(files[static_cast<std::size_t>(i)]).concat(".part");
                              if (!photoImage(width, height, i).save(QString::fromStdString(partial.string()), "JPEG", 92))
                                  return Report{};
                              fs::rename(partial, files[static_cast<std::size_t>(i)]);
                          }
                          return Report{{"made", 1}};
                      }).has_value();
    return made ? files : std::vector<fs::path>{};
}

inline void clickMiddle(QWidget* widget, QPoint at = {}) {
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier,
                      at.isNull() ? QPoint(widget->width() / 2, widget->height() / 2) : at);
}

// Clicks the widget `shown` finds for `name` once it is there; false when it never came.
inline bool clickShown(const QString& name, std::chrono::milliseconds timeout = std::chrono::seconds(30)) {
    QWidget* widget = nullptr;
    if (!waitUntil([&] { return (widget = shown(name)) != nullptr; }, timeout)) return false;
    clickMiddle(widget);
    return true;
}

// A library of `projects` stored through the program's own projects store in
// the home in use, a quarter of them clips, each with the preview `preview`
// gives it; the media files are stand-ins. Wants an application object.
inline bool storeLibrary(int projects, const std::function<Bytes(int index, bool clip)>& preview) {
    CrashReporter reporter;
    const AppPaths paths = AppPaths::shared();
    auto repository = projects_store::makeLiveRepository(paths, reporter);
    fs::create_directories(paths.documents());
    for (int i = 0; i < projects; ++i) {
        const bool clip = i % 4 == 0;
        const fs::path media = paths.documents() / (UUID::random().uuidString() + (clip ? ".mov" : ".jpg"));
        if (!writeFileAtomically(media, std::string_view("media"))) return false;
        ProjectData project = ProjectData::make(clip ? ProjectType::video(media) : ProjectType::image(media),
                                                UUID::random(), Date::fromSecondsSince1970(1'700'000'000 + i));
        if (clip) project.videoDuration = 12;
        project.editCollection[1].intensity = 20;
        project.filterDataName = "Portra";
        if (!repository->saveProject(project)) return false;
        if (!repository->storePreviewData(preview(i, clip), project.id)) return false;
    }
    return true;
}

} // namespace tw::bench
