#include "Platform/Image/ThreadPool.h"

#include "Platform/Foundation/ThreadScratch.h"

#include <gtest/gtest.h>

#if defined(__linux__)
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

namespace tw {
namespace {

// Every task of a job runs exactly once, whether the workers were spinning
// between jobs, asleep after a pause longer than their spin, or busy with a
// job another thread posted at the same time.
TEST(ThreadPool, runsEveryTaskOnceAcrossBackToBackPausedAndConcurrentJobs) {
    ThreadPool& pool = ThreadPool::shared();
    auto runAndCount = [&](int tasks, int maxThreads) {
        std::vector<std::atomic<int>> runs(static_cast<std::size_t>(tasks));
        pool.run(tasks, maxThreads, [&](int i) { runs[static_cast<std::size_t>(i)].fetch_add(1); });
        for (const auto& count : runs)
            if (count.load() != 1) return false;
        return true;
    };
    for (int job = 0; job < 200; ++job) ASSERT_TRUE(runAndCount(1 + job % 37, job % 3)) << job;
    for (int job = 0; job < 3; ++job) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5)); // past the spin: the workers sleep
        ASSERT_TRUE(runAndCount(64, 0)) << job;
    }
    std::vector<std::thread> callers;
    std::atomic<int> failures{0};
    for (int c = 0; c < 4; ++c)
        callers.emplace_back([&] {
            for (int job = 0; job < 50; ++job)
                if (!runAndCount(1 + job % 23, 0)) failures.fetch_add(1);
        });
    for (auto& caller : callers) caller.join();
    EXPECT_EQ(failures.load(), 0);
}

// A job never has more threads than it asks for, however many idle workers
// are looking for work when it is posted (back-to-back jobs, as a render's
// waves come) and whether they join it with the pool's lock or without.
TEST(ThreadPool, aJobRunsOnNoMoreThreadsThanItAsksFor) {
    ThreadPool& pool = ThreadPool::shared();
    for (int maxThreads : {2, 3}) {
        std::atomic<int> running{0}, most{0};
        for (int job = 0; job < 40; ++job)
            pool.run(24, maxThreads, [&](int) {
                const int now = running.fetch_add(1) + 1;
                for (int seen = most.load(); now > seen && !most.compare_exchange_weak(seen, now);) {
                }
                std::this_thread::sleep_for(std::chrono::microseconds(50));
                running.fetch_sub(1);
            });
        EXPECT_LE(most.load(), maxThreads);
        if (pool.concurrency() >= maxThreads) {
            EXPECT_EQ(most.load(), maxThreads) << "the threads it asks for work on it";
        }
    }
}

// On one thread the job runs inline, and must end as it does on several.
TEST(ThreadPool, rethrowsATasksExceptionOnceEveryTaskHasFinished) {
    for (int maxThreads : {0, 1}) {
        SCOPED_TRACE(maxThreads ? "one thread" : "every thread");
        std::atomic<int> finished{0};
        EXPECT_THROW(ThreadPool::shared().run(40, maxThreads,
                                              [&](int i) {
                                                  std::this_thread::sleep_for(std::chrono::microseconds(200));
                                                  finished.fetch_add(1);
                                                  if (i == 3) throw std::runtime_error("band failed");
                                              }),
                     std::runtime_error);
        EXPECT_EQ(finished.load(), 40);
    }
    // The pool keeps working after a failed job.
    std::atomic<int> runs{0};
    ThreadPool::shared().run(16, 0, [&](int) { runs.fetch_add(1); });
    EXPECT_EQ(runs.load(), 16);
}

// A task may run a job of its own (the workers are all busy with the outer one).
TEST(ThreadPool, aJobRunFromInsideATaskFinishes) {
    std::atomic<int> inner{0};
    ThreadPool::shared().run(8, 0, [&](int) { ThreadPool::shared().run(5, 0, [&](int) { inner.fetch_add(1); }); });
    EXPECT_EQ(inner.load(), 40);
}

// Scratch a test's tasks grow on whichever threads run them.
std::vector<int>& taskScratch() {
    thread_local ThreadScratch<std::vector<int>> scratch;
    return *scratch;
}

// What each task found its thread's scratch holding before it grew it to `size`.
std::vector<std::size_t> keptSizesFoundGrowingTo(std::size_t size, int tasks) {
    std::vector<std::size_t> found(static_cast<std::size_t>(tasks));
    ThreadPool::shared().run(tasks, 0, [&](int i) {
        found[static_cast<std::size_t>(i)] = taskScratch().size();
        if (taskScratch().size() < size) taskScratch().resize(size, 7);
        std::this_thread::sleep_for(std::chrono::microseconds(200)); // so the tasks spread over the threads
    });
    return found;
}

// Every thread that grew scratch, the workers and the caller, starts from
// nothing after a release, and keeps what it grew without one.
TEST(ThreadPool, releasingScratchEmptiesItOnEveryThread) {
    const int tasks = ThreadPool::shared().concurrency() * 8;
    keptSizesFoundGrowingTo(1000, tasks);
    const auto kept = keptSizesFoundGrowingTo(1000, tasks);
    EXPECT_TRUE(std::ranges::any_of(kept, [](std::size_t size) { return size == 1000; }));
    ThreadPool::shared().releaseScratch();
    const auto afterRelease = keptSizesFoundGrowingTo(0, tasks);
    EXPECT_TRUE(std::ranges::all_of(afterRelease, [](std::size_t size) { return size == 0; }));
}

// A worker busy with a job lets go only once the job is done: scratch in use
// is never taken from under a task.
TEST(ThreadPool, aScratchReleaseLeavesTheScratchOfATaskRunning) {
    ThreadPool& pool = ThreadPool::shared();
    std::atomic<int> started{0}, intact{0};
    const int tasks = pool.concurrency();
    std::thread caller([&] {
        pool.run(tasks, 0, [&](int) {
            taskScratch().assign(4096, 3);
            started.fetch_add(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            if (taskScratch().size() == 4096 && std::ranges::all_of(taskScratch(), [](int v) { return v == 3; }))
                intact.fetch_add(1);
        });
    });
    while (started.load() == 0) std::this_thread::yield();
    pool.releaseScratch();
    caller.join();
    EXPECT_EQ(intact.load(), started.load());
    EXPECT_GE(started.load(), 1);
}

#if defined(__linux__)
// A process forked once the pool was made has none of its workers: a release
// there returns rather than wait for them (the program's quit waited on it).
TEST(ThreadPool, aScratchReleaseInAForkedProcessReturns) {
    keptSizesFoundGrowingTo(100, ThreadPool::shared().concurrency());
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::alarm(10);
        ThreadPool::shared().releaseScratch();
        _exit(taskScratch().empty() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the release did not return";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// One thread per CPU the process may run on, not per CPU of the machine: the
// tests run pinned to a few CPUs as often as not (taskset, a container).
TEST(ThreadPool, hasAThreadForEachCpuTheProcessMayRunOn) {
    cpu_set_t set;
    CPU_ZERO(&set);
    ASSERT_EQ(sched_getaffinity(0, sizeof(set), &set), 0);
    EXPECT_EQ(ThreadPool::shared().concurrency(), CPU_COUNT(&set));
}
#endif

} // namespace
} // namespace tw
