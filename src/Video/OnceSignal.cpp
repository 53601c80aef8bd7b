/*
 * Runs a stored action at most once: the first caller moves it out under the lock, and the emptied
 * slot is what marks the signal as spent.
 */
#include "Video/OnceSignal.h"

#include <algorithm>

namespace tw {

OnceSignal::~OnceSignal() {
    // The action may destroy this object on the timer's own thread, and a jthread cannot join
    // itself.
    if (timer_.joinable() && timer_.get_id() == std::this_thread::get_id()) timer_.detach();
}

void OnceSignal::fire() {
    std::function<void()> action;
    {
        std::lock_guard guard(lock_);
        action = std::move(action_);
        action_ = nullptr;
    }
    if (action) action();
}

bool OnceSignal::isSpent() const {
    // Already true while the action is still running, because the slot is emptied before the call.
    std::lock_guard guard(lock_);
    return !action_;
}

void OnceSignal::fireAfter(std::shared_ptr<Clock> clock, Clock::Duration delay) {
    // The deadline counts from now, not from when the timer thread starts.
    const Clock::Instant deadline = clock->now() + delay;
    timer_ = std::jthread([this, clock = std::move(clock), deadline](std::stop_token stop) {
        if (clock->sleep(std::max(deadline - clock->now(), Clock::Duration{0}), stop)) fire();
    });
}

} // namespace tw
