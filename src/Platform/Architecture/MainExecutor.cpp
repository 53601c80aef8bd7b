/*
 * Keeps one process-wide executor behind a mutex; `shared` returns an owning copy, so replacing
 * the executor cannot destroy one still in use.
 */
#include "Platform/Architecture/MainExecutor.h"

#include <mutex>

namespace tw {

namespace {

std::mutex sharedMutex;
std::shared_ptr<MainExecutor> sharedExecutor;

} // namespace

std::shared_ptr<MainExecutor> MainExecutor::shared() {
    std::lock_guard lock(sharedMutex);
    return sharedExecutor;
}

void MainExecutor::setShared(std::shared_ptr<MainExecutor> executor) {
    std::lock_guard lock(sharedMutex);
    sharedExecutor = std::move(executor);
}

} // namespace tw
