#include "Platform/Image/ThreadPool.h"

#include "Platform/Foundation/AllowedCpus.h"
#include "Platform/Foundation/ThreadScratch.h"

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

#include <unistd.h>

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

} // namespace

// Jobs are held by the pool's state, whose type is not in the unnamed namespace either.
namespace pooled {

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

    // Counts this thread as one of the job's helpers if it has room for one
    // more and tasks left to take.
    bool join() {
        if (next.load(std::memory_order_relaxed) >= count) return false;
        for (int now = helpers.load(std::memory_order_relaxed); now < helperLimit;)
            if (helpers.compare_exchange_weak(now, now + 1, std::memory_order_relaxed)) return true;
        return false;
    }

    bool isFinished() const { return finished.load(std::memory_order_acquire) == count; }

    void waitUntilFinished() {
        if (spinUntil([&] { return isFinished(); })) return;
        std::unique_lock lock(mutex);
        finishedSignal.wait(lock, [&] { return isFinished(); });
    }
};

} // namespace pooled

struct ThreadPool::State {
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::shared_ptr<pooled::Job>> jobs;
    bool stopping = false;
    int sleepers = 0; // under mutex
    std::vector<std::thread> workers;
    // What a looking thread reads over and over, on a line of its own: the
    // mutex's line changes hands with every job taken or posted.
    // `posted`: jobs ever posted, changed under mutex. `latest`: the last one
    // posted, which a thread that sees `posted` change joins without the
    // mutex. Six workers that took the mutex in turn for each wave of a
    // render, each woken from its wait by the one before, started 7 to 25 us
    // after the job was posted; joined this way, 1 to 3 us.
    alignas(64) std::atomic<std::uint64_t> posted{0};
    std::atomic<std::shared_ptr<pooled::Job>> latest;
    // Scratch releases asked for, and the last each worker carried out (under
    // mutex; `released` signals a change).
    std::atomic<std::uint64_t> releasesAsked{0};
    std::vector<std::uint64_t> releasedAt;
    std::condition_variable released;
    // The process the workers run in: one forked after the pool was made
    // (the journeys and benchmarks run the program that way) has none of
    // them, and its renders run on the calling thread alone.
    const pid_t owner = ::getpid();

    // The next job a worker may join, dropping jobs that need no more hands.
    std::shared_ptr<pooled::Job> takeJob() {
        while (!jobs.empty()) {
            auto job = jobs.front();
            if (!job->join()) {
                jobs.pop_front();
                continue;
            }
            return job;
        }
        return nullptr;
    }

    // Between jobs, so none of this thread's scratch is in use.
    void releaseScratchIfAsked(std::size_t worker, std::uint64_t& done) {
        const std::uint64_t asked = releasesAsked.load(std::memory_order_acquire);
        if (asked == done) return;
        ThreadScratchBase::releaseThisThread();
        done = asked;
        std::lock_guard lock(mutex);
        releasedAt[worker] = asked;
        released.notify_all();
    }

    void workerLoop(std::size_t worker) {
        tIsPoolThread = true;
        bool lookOn = true; // whether the last job this thread worked on said another follows soon
        std::uint64_t releaseDone = 0;
        for (;;) {
            releaseScratchIfAsked(worker, releaseDone);
            // Jobs posted up to `seen` are all in `jobs` (and the last is `latest`).
            std::uint64_t seen = posted.load(std::memory_order_acquire);
            std::shared_ptr<pooled::Job> job = latest.load(std::memory_order_acquire);
            if (!job || !job->join()) {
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
    state_->releasedAt.assign(cpus > 1 ? cpus - 1 : 0, 0);
    for (unsigned i = 1; i < cpus; ++i) state_->workers.emplace_back([this, i] { state_->workerLoop(i - 1); });
}

ThreadPool::~ThreadPool() {
    {
        std::lock_guard lock(state_->mutex);
        state_->stopping = true;
    }
    state_->wake.notify_all();
    state_->released.notify_all();
    for (auto& worker : state_->workers) worker.join();
}

ThreadPool& ThreadPool::shared() {
    static ThreadPool pool;
    return pool;
}

void ThreadPool::releaseScratch() {
    std::unique_lock lock(state_->mutex);
    const std::uint64_t asked = state_->releasesAsked.fetch_add(1, std::memory_order_acq_rel) + 1;
    // A change of `posted` is what a looking or sleeping worker waits for; it
    // finds no new job and carries out the release on its way back.
    state_->posted.fetch_add(1, std::memory_order_release);
    lock.unlock();
    state_->wake.notify_all();
    if (tIsPoolThread) return;
    ThreadScratchBase::releaseThisThread();
    if (::getpid() != state_->owner) return;
    lock.lock();
    state_->released.wait(lock, [&] {
        return state_->stopping || std::ranges::all_of(state_->releasedAt, [&](std::uint64_t at) { return at >= asked; });
    });
}

int ThreadPool::concurrency() const { return static_cast<int>(state_->workers.size()) + 1; }

void ThreadPool::run(int taskCount, int maxThreads, const std::function<void(int)>& task, bool followedSoon) {
    if (taskCount <= 0) return;
    const int threads = std::min({taskCount, maxThreads > 0 ? maxThreads : concurrency(), concurrency()});
    if (threads <= 1 || tIsPoolThread) {
        // As on several threads: every task runs, then the first failure is rethrown.
        std::exception_ptr error;
        for (int i = 0; i < taskCount; ++i) {
            try {
                task(i);
            } catch (...) {
                if (!error) error = std::current_exception();
            }
        }
        if (error) std::rethrow_exception(error);
        return;
    }
    auto job = std::make_shared<pooled::Job>();
    job->task = &task;
    job->count = taskCount;
    job->helperLimit = threads - 1;
    job->followedSoon = followedSoon;
    int sleeping = 0;
    {
        std::lock_guard lock(state_->mutex);
        state_->jobs.push_back(job);
        state_->latest.store(job, std::memory_order_release);
        state_->posted.fetch_add(1, std::memory_order_release);
        sleeping = state_->sleepers;
    }
    // Spinning workers see the job without a signal.
    for (int i = 0; i < std::min(job->helperLimit, sleeping); ++i) state_->wake.notify_one();
    job->work();
    job->waitUntilFinished();
    if (job->error) std::rethrow_exception(job->error);
}

} // namespace tw
