#pragma once

#include "Platform/Dependencies/ActivityTracker.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <stop_token>

namespace tw {

// Events handed from a callback thread (the player, the frame publisher) to a
// long-lived observation effect. The effect's thread counts as idle while it
// waits here, and the pusher marks it busy again on its behalf, so a test store
// waits for the action an event leads to and never for the quiet in between.
template <class T>
class EffectInbox {
public:
    void push(T value) {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(value));
        wakeLocked();
    }

    // The next event; none once `stop` is requested.
    std::optional<T> next(std::stop_token stop) {
        // Whoever cancels marks the waiter busy at once, as a pusher does: the
        // effect is still winding down, and a test store that saw it idle in
        // between would take a cancelled observation for a finished one.
        // Declared before the lock so that it is destroyed after the unlock.
        std::stop_callback onStop(stop, [this] {
            std::lock_guard lock(mutex_);
            wakeLocked();
        });
        std::unique_lock lock(mutex_);
        if (queue_.empty() && !stop.stop_requested()) {
            tracker_ = ActivityTracker::current();
            if (tracker_) {
                tracker_->end();
                waiterIdle_ = true;
            }
            // Registered while idle, so a stop always reaches the waiter.
            cv_.wait(lock, stop, [&] { return !queue_.empty(); });
            wakeLocked();
        }
        if (stop.stop_requested() || queue_.empty()) return std::nullopt;
        T value = std::move(queue_.front());
        queue_.pop_front();
        return value;
    }

private:
    void wakeLocked() {
        if (waiterIdle_ && tracker_) tracker_->begin();
        waiterIdle_ = false;
        cv_.notify_all();
    }

    std::mutex mutex_;
    std::condition_variable_any cv_;
    std::deque<T> queue_;
    ActivityTracker* tracker_ = nullptr;
    bool waiterIdle_ = false;
};

} // namespace tw
