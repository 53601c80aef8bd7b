/*
 * Turns a termination signal into a normal quit: the handler writes a byte to a pipe, and a
 * notifier on the event loop empties it and calls quit.
 */
#include "App/QuitOnSignal.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace tw {

namespace {

int wakePipe[2] = {-1, -1};

// Only async-signal-safe work here: one byte into the pipe the event loop watches.
void onSignal(int) {
    const char byte = 1;
    (void)!::write(wakePipe[1], &byte, 1);
}

} // namespace

void quitOnTerminationSignals() {
    auto* app = QCoreApplication::instance();
    // A second call stops at the open pipe. Non-blocking ends let the draining loop finish once
    // empty and keep the handler from hanging on a full pipe.
    if (!app || wakePipe[0] >= 0 || ::pipe2(wakePipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    auto* notifier = new QSocketNotifier(wakePipe[0], QSocketNotifier::Read, app);
    QObject::connect(notifier, &QSocketNotifier::activated, app, [] {
        char byte = 0;
        while (::read(wakePipe[0], &byte, 1) > 0) {
        }
        QCoreApplication::quit();
    });
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);
}

} // namespace tw
