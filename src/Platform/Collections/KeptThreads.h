#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

namespace tw {

// Runs each piece of work at once on a thread of its own, but a thread that
// finished its work waits for the next instead of exiting. Work that allocates
// large buffers on its own thread (a video encoder allocates its frames on the
// thread that feeds it) then finds the memory the previous run freed still
// mapped in that thread's heap, instead of page-faulting fresh memory on every
// run. As many threads are kept as were ever busy at once.
class KeptThreads {
public:
    KeptThreads() = default;
    // Waits for the work already started.
    ~KeptThreads();
    KeptThreads(const KeptThreads&) = delete;
    KeptThreads& operator=(const KeptThreads&) = delete;

    // The process's own, for work that runs again and again (exports).
    static KeptThreads& shared();

    // Starts `work` now, on an idle kept thread or a new one. The future is
    // ready when it has run, and carries any exception it threw.
    std::future<void> run(std::function<void()> work);

    // Threads started so far, busy or idle.
    std::size_t threadCount() const;

private:
    void serve(std::stop_token stop);

    struct Work {
        std::function<void()> body;
        std::promise<void> done;
    };

    mutable std::mutex lock_;
    std::condition_variable_any wake_;
    std::deque<Work> waiting_;
    std::size_t idle_ = 0; // threads waiting for work, counted before the work they finished is reported done
    std::vector<std::jthread> threads_;
};

} // namespace tw
