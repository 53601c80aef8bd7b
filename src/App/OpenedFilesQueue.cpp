#include "App/OpenedFilesQueue.h"

namespace tw {

OpenedFilesQueue::OpenedFilesQueue(std::function<void()> queued, OpenedFilesHandOver::FailureSink failed,
                                   std::shared_ptr<OpenedFilesInFlight> inFlight)
    : queued_(std::move(queued)), failed_(std::move(failed)), inFlight_(std::move(inFlight)) {
    // The resume of what an earlier run left is in flight before the thread runs it.
    if (inFlight_) inFlight_->count_.fetch_add(1, std::memory_order_acq_rel);
    worker_ = std::jthread([this](std::stop_token stop) { run(stop); });
}

OpenedFilesQueue::~OpenedFilesQueue() {
    worker_.request_stop();
    if (worker_.joinable()) worker_.join();
}

void OpenedFilesQueue::add(std::vector<std::filesystem::path> files) {
    if (files.empty()) return;
    {
        std::lock_guard lock(mutex_);
        requests_.push_back(std::move(files));
        if (inFlight_) inFlight_->count_.fetch_add(1, std::memory_order_acq_rel);
    }
    wake_.notify_one();
}

void OpenedFilesQueue::finished(int requests) {
    if (inFlight_ && requests > 0) inFlight_->count_.fetch_sub(requests, std::memory_order_acq_rel);
}

void OpenedFilesQueue::run(std::stop_token stop) {
    const auto opened = OpenedFilesHandOver::live();
    int failures = 0;
    const OpenedFilesHandOver::FailureSink failed = [this, &failures](const OpenedFilesHandOver::Failure& failure) {
        ++failures;
        if (failed_) failed_(failure);
    };
    // A request's files are all queued (or failed) before it stops counting
    // as in flight, and it stops counting before the drain is asked for.
    const auto tell = [&](int queued) {
        finished(1);
        if (queued + failures > 0 && !stop.stop_requested() && queued_) queued_();
        failures = 0;
    };
    tell(opened.resume(stop, failed));
    for (;;) {
        std::vector<std::filesystem::path> files;
        {
            std::unique_lock lock(mutex_);
            if (!wake_.wait(lock, stop, [this] { return !requests_.empty(); })) {
                // Stopped: requests not begun are in flight no more.
                finished(static_cast<int>(requests_.size()));
                requests_.clear();
                return;
            }
            files = std::move(requests_.front());
            requests_.pop_front();
        }
        tell(opened.enqueue(files, Date::now(), stop, failed));
    }
}

} // namespace tw
