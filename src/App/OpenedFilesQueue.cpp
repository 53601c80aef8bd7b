#include "App/OpenedFilesQueue.h"

namespace tw {

OpenedFilesQueue::OpenedFilesQueue(std::function<void()> queued, OpenedFilesHandOver::FailureSink failed)
    : queued_(std::move(queued)), failed_(std::move(failed)), worker_([this](std::stop_token stop) { run(stop); }) {}

OpenedFilesQueue::~OpenedFilesQueue() {
    worker_.request_stop();
    if (worker_.joinable()) worker_.join();
}

void OpenedFilesQueue::add(std::vector<std::filesystem::path> files) {
    if (files.empty()) return;
    {
        std::lock_guard lock(mutex_);
        requests_.push_back(std::move(files));
    }
    wake_.notify_one();
}

void OpenedFilesQueue::run(std::stop_token stop) {
    const auto opened = OpenedFilesHandOver::live();
    int failures = 0;
    const OpenedFilesHandOver::FailureSink failed = [this, &failures](const OpenedFilesHandOver::Failure& failure) {
        ++failures;
        if (failed_) failed_(failure);
    };
    const auto tell = [&](int queued) {
        if (queued + failures > 0 && !stop.stop_requested() && queued_) queued_();
        failures = 0;
    };
    tell(opened.resume(stop, failed));
    for (;;) {
        std::vector<std::filesystem::path> files;
        {
            std::unique_lock lock(mutex_);
            if (!wake_.wait(lock, stop, [this] { return !requests_.empty(); })) return;
            files = std::move(requests_.front());
            requests_.pop_front();
        }
        tell(opened.enqueue(files, Date::now(), stop, failed));
    }
}

} // namespace tw
