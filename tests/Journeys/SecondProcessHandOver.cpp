#include "Journeys/SecondProcessHandOver.h"

#include "Journeys/JourneyDriver.h"
#include "Platform/Foundation/Bundle.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

namespace tw::journey {

namespace fs = std::filesystem;

SecondProcessHandOver::SecondProcessHandOver(const test::TestHome&, std::vector<fs::path> files)
    : files_(std::move(files)) {}

bool SecondProcessHandOver::handOver(Driver& driver, std::chrono::milliseconds timeout) {
    // The program's executable is built beside the journeys.
    const auto self = Bundle::executablePath();
    if (!self) return false;
    const fs::path program = self->parent_path() / "tintwell";
    QStringList arguments;
    for (const fs::path& file : files_) arguments << QString::fromStdString(file.string());
    QProcess second;
    // The same home (TINTWELL_HOME) and runtime folder as the launch, and no display.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    second.setProcessEnvironment(environment);
    second.setProcessChannelMode(QProcess::ForwardedChannels);
    QElapsedTimer clock;
    clock.start();
    second.start(QString::fromStdString(program.string()), arguments);
    if (!second.waitForStarted(10000)) return false;
    // The launch's own loop keeps running meanwhile: it is the one that answers.
    const bool ended = driver.waitUntil([&] { return second.state() == QProcess::NotRunning; }, timeout);
    ranFor_ = std::chrono::milliseconds(clock.elapsed());
    if (!ended) {
        second.kill();
        second.waitForFinished(5000);
        return false;
    }
    if (second.exitStatus() == QProcess::NormalExit) exitCode_ = second.exitCode();
    return exitCode_ == 0;
}

} // namespace tw::journey
