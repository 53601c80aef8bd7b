#pragma once

#include "App/OpenedFilesHandOver.h"

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace tw {

// Files the program is asked to open, from its command line or handed over by
// a second launch, go to the pending imports one request after another on a
// thread of the run's own: copying a long clip takes a while, and never on the
// GUI thread. It first takes up what a hand-over cut short in an earlier run
// left noted. It stops before its next file, and joins, when it goes.
class OpenedFilesQueue {
public:
    // On the queue's thread: `queued` after a request put at least one file in
    // the pending imports, or named a failure (so the failures are shown);
    // `failed` for each file that cannot be queued.
    OpenedFilesQueue(std::function<void()> queued, OpenedFilesHandOver::FailureSink failed);
    ~OpenedFilesQueue();
    OpenedFilesQueue(const OpenedFilesQueue&) = delete;
    OpenedFilesQueue& operator=(const OpenedFilesQueue&) = delete;

    void add(std::vector<std::filesystem::path> files);

private:
    void run(std::stop_token stop);

    std::function<void()> queued_;
    OpenedFilesHandOver::FailureSink failed_;
    std::mutex mutex_;
    std::condition_variable_any wake_;
    std::deque<std::vector<std::filesystem::path>> requests_;
    // Last, so it stops and joins before what it uses goes.
    std::jthread worker_;
};

} // namespace tw
