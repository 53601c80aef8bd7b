#include "App/OpenedFilesQueue.h"

#include "App/OpenedFilesHandOver.h"

namespace tw {

OpenedFilesQueue::OpenedFilesQueue(std::function<void()> queued)
    : queued_(std::move(queued)), worker_([this](std::stop_token stop) { run(stop); }) {}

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
    for (;;) {
        std::vector<std::filesystem::path> files;
        {
            std::unique_lock lock(mutex_);
            if (!wake_.wait(lock, stop, [this] { return !requests_.empty(); })) return;
            files = std::move(requests_.front());
            requests_.pop_front();
        }
        if (OpenedFilesHandOver::live().enqueue(files, Date::now(), stop) > 0 && !stop.stop_requested() && queued_)
            queued_();
    }
}

} // namespace tw
