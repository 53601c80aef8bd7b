#include "Features/TabBar/ProjectsTab/BatchExport/Domain/BatchRenderGate.h"

#include <algorithm>

namespace tw {

BatchRenderGate& BatchRenderGate::shared() {
    static BatchRenderGate gate;
    return gate;
}

void BatchRenderGate::acquire() { (void)acquire(std::stop_token{}); }

bool BatchRenderGate::acquire(std::stop_token stop) {
    std::unique_lock lock(mutex_);
    if (!isBusy_) {
        isBusy_ = true;
        return true;
    }
    const std::uint64_t ticket = nextTicket_++;
    waiters_.push_back(ticket);
    handedOver_.wait(lock, stop, [&] { return granted_ == ticket; });
    if (granted_ == ticket) return true;
    std::erase(waiters_, ticket);
    return false;
}

void BatchRenderGate::release() {
    std::lock_guard lock(mutex_);
    if (waiters_.empty()) {
        isBusy_ = false;
        return;
    }
    granted_ = waiters_.front();
    waiters_.pop_front();
    handedOver_.notify_all();
}

bool BatchRenderGate::isBusy() const {
    std::lock_guard lock(mutex_);
    return isBusy_;
}

std::size_t BatchRenderGate::waiterCount() const {
    std::lock_guard lock(mutex_);
    return waiters_.size();
}

} // namespace tw
