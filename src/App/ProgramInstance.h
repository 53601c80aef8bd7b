#pragma once

#include "Platform/Foundation/AppPaths.h"

#include <QLocalServer>
#include <QLockFile>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tw {

// The one program that opens the stores of a home. Two programs over the same
// stores would each keep their own view and the last to save would win, losing
// the other's edits; so the program holds a lock file in the data folder for its
// whole run, and a second launch hands what it was asked to open to the holder
// through a local socket in the user's runtime folder, then ends. The lock of a
// program that died is taken over; the socket is named after the data folder,
// so two homes (TINTWELL_HOME) never meet.
class ProgramInstance {
public:
    // What a second launch hands over: its arguments, links as given and
    // files as absolute paths.
    using HandOver = std::function<void(std::vector<std::string> arguments)>;

    ~ProgramInstance();
    ProgramInstance(const ProgramInstance&) = delete;
    ProgramInstance& operator=(const ProgramInstance&) = delete;

    // The lock of the stores under `paths`, taken, and the socket listening;
    // none while another living program holds the lock.
    static std::unique_ptr<ProgramInstance> claim(const AppPaths& paths);

    // From a second launch: gives `arguments` to the program holding the stores
    // under `paths` and waits until it has taken them. False when none answered
    // within `timeout`.
    static bool handOver(const AppPaths& paths, const std::vector<std::string>& arguments,
                         std::chrono::milliseconds timeout = std::chrono::seconds(10));

    // Called on the GUI thread with each hand-over, before the second launch hears that it was taken.
    void onHandOver(HandOver handOver) { handOver_ = std::move(handOver); }

    // The socket's full path: in XDG_RUNTIME_DIR (the temporary folder without
    // one), named after the data folder's location.
    static QString serverName(const AppPaths& paths);
    // The lock file in the data folder.
    static QString lockFile(const AppPaths& paths);

private:
    explicit ProgramInstance(const QString& lockFile);
    void accept();

    QLockFile lock_;
    QLocalServer server_;
    HandOver handOver_;
};

} // namespace tw
