#include "Common/Utils/MediaImport/OrphanCleanupTask.h"

#include <mutex>

namespace tw {

namespace {

std::mutex& taskLock() {
    static std::mutex lock;
    return lock;
}

std::optional<std::shared_future<void>>& storedTask() {
    static std::optional<std::shared_future<void>> task;
    return task;
}

} // namespace

std::optional<std::shared_future<void>> orphanCleanupTask() {
    std::lock_guard guard(taskLock());
    return storedTask();
}

void setOrphanCleanupTask(std::optional<std::shared_future<void>> task) {
    std::lock_guard guard(taskLock());
    storedTask() = std::move(task);
}

} // namespace tw
