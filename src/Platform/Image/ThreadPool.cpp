#include "Platform/Image/ThreadPool.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace tw {

namespace {

thread_local bool tIsPoolThread = false;

struct Job {
    const std::function<void(int)>* task = nullptr;
    int count = 0;
    int helperLimit = 0;
    std::atomic<int> next{0};
    std::atomic<int> helpers{0};
    std::mutex mutex;
    std::condition_variable finishedSignal;
    int finished = 0; // under mutex
    std::exception_ptr error; // under mutex

    // Takes tasks until none are left; returns after this thread's last one.
    void work() {
        for (int i = next.fetch_add(1); i < count; i = next.fetch_add(1)) {
            std::exception_ptr thrown;
            try {
                (*task)(i);
            } catch (...) {
                thrown = std::current_exception();
            }
            std::lock_guard lock(mutex);
            if (thrown && !error) error = thrown;
            if (++finished == count) finishedSignal.notify_all();
        }
    }
};

} // namespace

struct ThreadPool::State {
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::shared_ptr<Job>> jobs;
    bool stopping = false;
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
        for (;;) {
            std::shared_ptr<Job> job;
            {
                std::unique_lock lock(mutex);
                wake.wait(lock, [&] { return stopping || !jobs.empty(); });
                if (stopping) return;
                job = takeJob();
            }
            if (job) job->work();
        }
    }
};

ThreadPool::ThreadPool() : state_(std::make_unique<State>()) {
    const unsigned hardware = std::max(1u, std::thread::hardware_concurrency());
    for (unsigned i = 1; i < hardware; ++i) state_->workers.emplace_back([this] { state_->workerLoop(); });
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

void ThreadPool::run(int taskCount, int maxThreads, const std::function<void(int)>& task) {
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
    {
        std::lock_guard lock(state_->mutex);
        state_->jobs.push_back(job);
    }
    for (int i = 0; i < job->helperLimit; ++i) state_->wake.notify_one();
    job->work();
    std::unique_lock lock(job->mutex);
    job->finishedSignal.wait(lock, [&] { return job->finished == job->count; });
    if (job->error) std::rethrow_exception(job->error);
}

} // namespace tw
