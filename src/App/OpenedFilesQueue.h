#pragma once

#include "App/OpenedFilesHandOver.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace tw {

// How many requests of opened files a queue has still to put into the pending
// imports (the resume at its start counts as one), read from any thread: the
// root's drain waits while there are any, so it takes a hand-over whole.
class OpenedFilesInFlight {
public:
    bool any() const { return count_.load(std::memory_order_acquire) > 0; }

private:
    friend class OpenedFilesQueue;
    std::atomic<int> count_{0};
};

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
    // `inFlight` counts this queue's requests until each is queued; may be none.
    OpenedFilesQueue(std::function<void()> queued, OpenedFilesHandOver::FailureSink failed,
                     std::shared_ptr<OpenedFilesInFlight> inFlight = nullptr);
    ~OpenedFilesQueue();
    OpenedFilesQueue(const OpenedFilesQueue&) = delete;
    OpenedFilesQueue& operator=(const OpenedFilesQueue&) = delete;

    void add(std::vector<std::filesystem::path> files);

private:
    void run(std::stop_token stop);

    void finished(int requests);

    std::function<void()> queued_;
    OpenedFilesHandOver::FailureSink failed_;
    std::shared_ptr<OpenedFilesInFlight> inFlight_;
    std::mutex mutex_;
    std::condition_variable_any wake_;
    std::deque<std::vector<std::filesystem::path>> requests_;
    // Last, so it stops and joins before what it uses goes.
    std::jthread worker_;
};

} // namespace tw
