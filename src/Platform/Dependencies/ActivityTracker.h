#pragma once

// Counts the effect threads of one store that can make progress right now. A
// thread that sleeps on a TestClock is idle: only `advance` can wake it. The
// test store waits for "an action arrived or everything is idle" instead of
// sleeping, and the test clock waits for woken sleepers to settle before it
// moves on, which makes timer effects deterministic under a hand-advanced clock.

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace tw {

class ActivityTracker {
public:
    ActivityTracker();
    ~ActivityTracker();
    ActivityTracker(const ActivityTracker&) = delete;
    ActivityTracker& operator=(const ActivityTracker&) = delete;

    // Waits until every live tracker is idle: what a TestClock does before moving time,
    // so an effect that was just started reaches its sleep first. False on timeout.
    static bool waitUntilAllIdle(std::chrono::milliseconds timeout);

    void begin();
    void end();
    int busy() const;

    // Wakes waiters so they re-check their condition (something they wait for happened).
    void notify();

    // Waits until `ready()` holds or every tracked thread is idle; returns false on timeout.
    // `ready` is evaluated with the tracker's lock held.
    template <class Ready>
    bool waitUntilIdleOr(Ready ready, std::chrono::milliseconds timeout) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, timeout, [&] { return busy_ == 0 || ready(); });
    }
    bool waitUntilIdle(std::chrono::milliseconds timeout) {
        return waitUntilIdleOr([] { return false; }, timeout);
    }

    // The tracker of the effect running on this thread, if any.
    static ActivityTracker* current();

    class Scope {
    public:
        explicit Scope(ActivityTracker* tracker);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        ActivityTracker* previous_;
    };

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    int busy_ = 0;
};

} // namespace tw
