/*
 * Keeps one process-wide reporter behind a mutex: the setter replaces it, and the getter hands out
 * a copy, or a throwing fallback while none is set.
 */
#include "Platform/Architecture/TestFailureReporter.h"

#include <mutex>

namespace tw {

namespace {

// Function-local, so a test program may install its reporter from a static initialiser.
struct Installed {
    std::mutex mutex;
    TestFailureReporter reporter;
};

Installed& installed() {
    static Installed value;
    return value;
}

} // namespace

void setDefaultTestFailureReporter(TestFailureReporter reporter) {
    std::lock_guard lock(installed().mutex);
    installed().reporter = std::move(reporter);
}

TestFailureReporter defaultTestFailureReporter() {
    std::lock_guard lock(installed().mutex);
    // Returns a copy, so the caller invokes it after the lock is released and a reporter may
    // itself call the setter without deadlock.
    if (installed().reporter) return installed().reporter;
    return [](const std::string& message, const std::source_location& location) {
        throw TestStoreFailure(std::string(location.file_name()) + ":" + std::to_string(location.line()) + ": " +
                               message);
    };
}

} // namespace tw
