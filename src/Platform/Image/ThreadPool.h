#pragma once

#include <functional>
#include <memory>

namespace tw {

// The process's one pool of render threads, created on first use with one thread
// per hardware thread less one: the calling thread always works too. Several
// renders may run at once from different threads; their tasks share the workers.
// A thread out of work keeps looking for the next job (and the caller for the
// job's end) for a fifth of a millisecond before it sleeps, since a render's
// jobs come a few microseconds apart; after a job that says none follows soon,
// the workers sleep at once.
class ThreadPool {
public:
    static ThreadPool& shared();
    ~ThreadPool();
    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;

    // Threads that can work on one job (workers + the caller).
    int concurrency() const;

    // Runs task(0) ... task(taskCount - 1) on at most `maxThreads` threads
    // (0: all) and returns when all are done. Called from inside a task on a
    // worker, the tasks run inline on that worker; from a task the calling
    // thread runs, they are posted like any other job, and the idle workers
    // join in. The first exception a task throws is rethrown here once the
    // other tasks have finished. `followedSoon`: false for a render's only job
    // (a frame coded by bands, the next frame milliseconds away), whose workers
    // would otherwise spin for nothing on CPUs an encoder beside it could use.
    void run(int taskCount, int maxThreads, const std::function<void(int)>& task, bool followedSoon = true);

    // Has every worker let go of the scratch it keeps between jobs
    // (`ThreadScratch`), and the calling thread of its own, and returns once
    // they all have: a worker busy with a job does so when it ends. For the
    // end of large work, when no render needs that memory soon. Called from a
    // pool task, it asks and does not wait.
    void releaseScratch();

private:
    ThreadPool();
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace tw
