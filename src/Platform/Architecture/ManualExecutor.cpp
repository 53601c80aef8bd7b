/*
 * Collects tasks from any thread in one locked queue and runs them, oldest first, on the thread
 * that steps the executor.
 */
#include "Platform/Architecture/ManualExecutor.h"

namespace tw {

void ManualExecutor::post(std::function<void()> task) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(task));
    }
    posted_.notify_all();
}

std::size_t ManualExecutor::runUntilIdle() {
    std::size_t ran = 0;
    for (;;) {
        std::function<void()> task;
        {
            std::lock_guard lock(mutex_);
            if (queue_.empty()) return ran;
            task = std::move(queue_.front());
            queue_.pop_front();
        }
        // The mutex is free here, so the task can itself post without deadlocking.
        task();
        ++ran;
    }
}

bool ManualExecutor::runUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        runUntilIdle();
        if (done()) {
            if (pending() == 0) return true;
            continue;
        }
        std::unique_lock lock(mutex_);
        // The predicate looks at the queue before sleeping, so a post made just before this lock,
        // whose notification nobody heard, is still noticed.
        if (!posted_.wait_until(lock, deadline, [&] { return !queue_.empty(); })) return done() && queue_.empty();
    }
}

std::size_t ManualExecutor::pending() const {
    std::lock_guard lock(mutex_);
    return queue_.size();
}

} // namespace tw
