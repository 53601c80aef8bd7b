#include "Platform/Image/ThreadPool.h"

#include "Platform/Foundation/AllowedCpus.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace tw {

namespace {

thread_local bool tIsPoolThread = false;

// How long an idle thread keeps looking for work before it sleeps. A render
// is a chain of waves, each a job, with a few microseconds between them on the
// calling thread; a worker woken from sleep for each one took tens of
// microseconds to start (longer on a virtual CPU the host has descheduled), on
// every one of the twenty waves of a graded frame, and the caller paid the
// same again for its own wake-up at each wave's end.
constexpr auto kSpinTime = std::chrono::microseconds(200);

void relax() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

// Looks at `ready` until it answers true (true) or kSpinTime has passed
// (false). After the first few microseconds each look gives the CPU to any
// other thread waiting for it, so a busy machine loses little to the spin.
template <class Ready>
bool spinUntil(Ready ready) {
    const auto start = std::chrono::steady_clock::now();
    for (unsigned i = 1;; ++i) {
        if (ready()) return true;
        relax();
        if (i % 64 != 0) continue;
        const auto spent = std::chrono::steady_clock::now() - start;
        if (spent >= kSpinTime) return false;
        if (spent >= kSpinTime / 8) std::this_thread::yield();
    }
}

struct Job {
    const std::function<void(int)>* task = nullptr;
    int count = 0;
    int helperLimit = 0;
    bool followedSoon = true;
    std::atomic<int> next{0};
    std::atomic<int> helpers{0};
    std::atomic<int> finished{0};
    std::mutex mutex;
    std::condition_variable finishedSignal;
    std::exception_ptr error; // under mutex

    // Takes tasks until none are left; returns after this thread's last one.
    void work() {
        int done = 0;
        for (int i = next.fetch_add(1); i < count; i = next.fetch_add(1)) {
            try {
                (*task)(i);
            } catch (...) {
                std::lock_guard lock(mutex);
                if (!error) error = std::current_exception();
            }
            ++done;
        }
        if (done == 0 || finished.fetch_add(done, std::memory_order_acq_rel) + done != count) return;
        // The waiter looks at `finished` under the mutex before it sleeps, so
        // taking it here means the signal cannot fall between its look and its sleep.
        std::lock_guard lock(mutex);
        finishedSignal.notify_all();
    }

    bool isFinished() const { return finished.load(std::memory_order_acquire) == count; }

    void waitUntilFinished() {
        if (spinUntil([&] { return isFinished(); })) return;
        std::unique_lock lock(mutex);
        finishedSignal.wait(lock, [&] { return isFinished(); });
    }
};

} // namespace

struct ThreadPool::State {
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::shared_ptr<Job>> jobs;
    bool stopping = false;
    int sleepers = 0;                   // under mutex
    std::atomic<std::uint64_t> posted{0}; // jobs ever posted; changed under mutex
    std::vector<std::thread> workers;

    // The next job a worker may join, dropping jobs that need no more hands.
    std::shared_ptr<Job> takeJob() {
        while (!jobs.empty()) {
            auto job = jobs.front();
            if (job->next.load() >= job->count || job->helpers.load() >= job->helperLimit) {
                jobs.pop_front();
                continue;
            }
            if (job->helpers.fetch_add(1) + 1 >= job->helperLimit) jobs.pop_front();
            return job;
        }
        return nullptr;
    }

    void workerLoop() {
        tIsPoolThread = true;
        bool lookOn = true; // whether the last job this thread worked on said another follows soon
        for (;;) {
            std::shared_ptr<Job> job;
            std::uint64_t seen = 0;
            {
                std::lock_guard lock(mutex);
                if (stopping) return;
                job = takeJob();
                seen = posted.load(std::memory_order_relaxed);
            }
            if (job) {
                job->work();
                lookOn = job->followedSoon;
                continue;
            }
            // Every job posted up to `seen` was looked at; wait for a later one.
            if (lookOn && spinUntil([&] { return posted.load(std::memory_order_relaxed) != seen; })) continue;
            std::unique_lock lock(mutex);
            ++sleepers;
            wake.wait(lock, [&] { return stopping || posted.load(std::memory_order_relaxed) != seen; });
            --sleepers;
        }
    }
};

ThreadPool::ThreadPool() : state_(std::make_unique<State>()) {
    const unsigned cpus = allowedCpuCount();
    for (unsigned i = 1; i < cpus; ++i) state_->workers.emplace_back([this] { state_->workerLoop(); });
}

ThreadPool::~ThreadPool() {
    {
        std::lock_guard lock(state_->mutex);
        state_->stopping = true;
    }
    state_->wake.notify_all();
    for (auto& worker : state_->workers) worker.join();
}

ThreadPool& ThreadPool::shared() {
    static ThreadPool pool;
    return pool;
}

int ThreadPool::concurrency() const { return static_cast<int>(state_->workers.size()) + 1; }

void ThreadPool::run(int taskCount, int maxThreads, const std::function<void(int)>& task, bool followedSoon) {
    if (taskCount <= 0) return;
    const int threads = std::min({taskCount, maxThreads > 0 ? maxThreads : concurrency(), concurrency()});
    if (threads <= 1 || tIsPoolThread) {
        for (int i = 0; i < taskCount; ++i) task(i);
        return;
    }
    auto job = std::make_shared<Job>();
    job->task = &task;
    job->count = taskCount;
    job->helperLimit = threads - 1;
    job->followedSoon = followedSoon;
    int sleeping = 0;
    {
        std::lock_guard lock(state_->mutex);
        state_->jobs.push_back(job);
        state_->posted.fetch_add(1, std::memory_order_relaxed);
        sleeping = state_->sleepers;
    }
    // Spinning workers see the job without a signal.
    for (int i = 0; i < std::min(job->helperLimit, sleeping); ++i) state_->wake.notify_one();
    job->work();
    job->waitUntilFinished();
    if (job->error) std::rethrow_exception(job->error);
}

} // namespace tw
