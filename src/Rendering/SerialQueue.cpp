/*
 * Callers append tasks to a locked deque and wake one worker thread, which takes them from the
 * front and runs them with the lock released. That lets a running task queue more work.
 */
#include "Rendering/SerialQueue.h"

namespace tw {

SerialQueue::SerialQueue(std::string label) : label_(std::move(label)) {}

SerialQueue::~SerialQueue() {
    // The worker is joined when worker_ is destroyed; being declared last, it goes first, while
    // the deque and mutex it uses still exist.
    worker_.request_stop();
    wake_.notify_all();
}

std::shared_future<void> SerialQueue::async(std::function<void()> work) {
    std::packaged_task<void()> task(std::move(work));
    std::shared_future<void> done = task.get_future().share();
    {
        std::lock_guard guard(mutex_);
        pending_.push_back(std::move(task));
        // Started on first use: most loaders never queue anything.
        if (!worker_.joinable()) worker_ = std::jthread([this](std::stop_token stop) { run(stop); });
    }
    wake_.notify_one();
    return done;
}

// An empty task is finished once those ahead of it are. Called from the worker itself, this would
// wait forever.
void SerialQueue::sync() { async([] {}).wait(); }

void SerialQueue::run(std::stop_token stop) {
    for (;;) {
        std::packaged_task<void()> task;
        {
            std::unique_lock lock(mutex_);
            // A stop request also ends the wait, but the loop goes on until the deque is empty.
            wake_.wait(lock, stop, [this] { return !pending_.empty(); });
            if (pending_.empty()) return; // stopped with nothing left to do
            task = std::move(pending_.front());
            pending_.pop_front();
        }
        task();
    }
}

} // namespace tw
