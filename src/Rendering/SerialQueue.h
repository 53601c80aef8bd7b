#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <thread>

namespace tw {

// Runs submitted work one item at a time, in submission order, on its own thread.
// Destroying the queue finishes the work already submitted.
class SerialQueue {
public:
    explicit SerialQueue(std::string label);
    ~SerialQueue();
    SerialQueue(const SerialQueue&) = delete;
    SerialQueue& operator=(const SerialQueue&) = delete;

    const std::string& label() const { return label_; }
    // The future is ready when the work has run (it carries any exception the work threw).
    std::shared_future<void> async(std::function<void()> work);
    // Waits for everything submitted so far.
    void sync();

private:
    void run(std::stop_token stop);

    std::string label_;
    std::mutex mutex_;
    std::condition_variable_any wake_;
    std::deque<std::packaged_task<void()>> pending_;
    std::jthread worker_;
};

} // namespace tw
