/*
 * Counts reads in flight and holds back a requested teardown until the count reaches zero. With
 * two reads open, the first endRead only lowers the count and the second runs the teardown.
 * Closures are called with the mutex released, so they may call back into the gate.
 */
#include "Video/ReaderTeardownGate.h"

#include <utility>

namespace tw {

bool ReaderTeardownGate::registerFinisher(Closure finisher) {
    std::lock_guard guard(lock_);
    if (stopped_) return false;
    pumpFinishers_.push_back(std::move(finisher));
    return true;
}

void ReaderTeardownGate::requestTeardown(Closure teardown) {
    {
        std::lock_guard guard(lock_);
        if (stopped_) return;
        stopped_ = true;
        if (inFlight_ > 0) {
            pendingTeardown_ = std::move(teardown);
            return;
        }
    }
    runTeardown(teardown);
}

bool ReaderTeardownGate::beginRead() {
    std::lock_guard guard(lock_);
    if (stopped_) return false;
    ++inFlight_;
    return true;
}

bool ReaderTeardownGate::endRead() {
    Closure teardown;
    bool stopped = false;
    {
        std::lock_guard guard(lock_);
        --inFlight_;
        if (inFlight_ == 0 && pendingTeardown_) teardown = std::exchange(pendingTeardown_, nullptr);
        stopped = stopped_;
    }
    if (teardown) runTeardown(teardown);
    return stopped;
}

bool ReaderTeardownGate::isStopped() const {
    std::lock_guard guard(lock_);
    return stopped_;
}

void ReaderTeardownGate::runTeardown(const Closure& teardown) {
    if (teardown) teardown();
    std::vector<Closure> finishers;
    {
        std::lock_guard guard(lock_);
        // The list is emptied under the lock so no finisher is called twice; the gate has already
        // stopped, so none can be added afterwards.
        finishers = std::exchange(pumpFinishers_, {});
    }
    for (auto& finisher : finishers) finisher();
}

} // namespace tw
