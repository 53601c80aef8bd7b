#include "Platform/Dependencies/TestClock.h"

#include "Platform/Dependencies/ActivityTracker.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

namespace tw {

TestClock::TestClock(Instant start, std::chrono::milliseconds settleTimeout)
    : now_(start), settleTimeout_(settleTimeout) {}

Clock::Instant TestClock::now() const {
    std::lock_guard lock(mutex_);
    return now_;
}

bool TestClock::sleep(Duration duration, std::stop_token stop) {
    std::unique_lock lock(mutex_);
    if (stop.stop_requested()) return false;
    if (duration <= Duration{0}) return true;
    ActivityTracker* tracker = ActivityTracker::current();
    auto self = sleepers_.insert(sleepers_.end(), Sleeper{now_ + duration, nextOrder_++, tracker});
    lock.unlock();
    // Registered before the effect counts as idle: from then on a stop request always
    // reaches this sleeper, so "idle" never hides an effect that is about to end.
    std::optional<std::stop_callback<std::function<void()>>> onStop;
    onStop.emplace(stop, [this, self] {
        std::lock_guard stopLock(mutex_);
        wakeLocked(*self);
    });
    lock.lock();
    if (!self->woken && tracker) {
        // Whoever wakes this sleeper marks its effect busy again on its behalf, so the
        // effect never looks idle between the wake-up and running on.
        tracker->end();
        self->markedIdle = true;
    }
    wake_.wait(lock, [&] { return self->woken; });
    const bool elapsed = now_ >= self->deadline;
    lock.unlock();
    // Deregistered before the record goes, so a late stop callback never sees it erased.
    onStop.reset();
    lock.lock();
    sleepers_.erase(self);
    return elapsed && !stop.stop_requested();
}

void TestClock::wakeLocked(Sleeper& sleeper) {
    if (sleeper.woken) return;
    sleeper.woken = true;
    if (sleeper.markedIdle) sleeper.tracker->begin();
    wake_.notify_all();
}

bool TestClock::wakeNext(Instant limit, std::vector<ActivityTracker*>& woken) {
    std::lock_guard lock(mutex_);
    Sleeper* next = nullptr;
    for (auto& s : sleepers_)
        if (!s.woken && s.deadline <= limit &&
            (!next || s.deadline < next->deadline || (s.deadline == next->deadline && s.order < next->order)))
            next = &s;
    if (!next) {
        now_ = std::max(now_, limit);
        return false;
    }
    // One sleeper at a time, in the order they went to sleep, so effects due at the same
    // instant still run one after another.
    now_ = next->deadline;
    if (next->tracker) woken.push_back(next->tracker);
    wakeLocked(*next);
    return true;
}

void TestClock::settle(const std::vector<ActivityTracker*>& trackers, std::chrono::milliseconds timeout) {
    // A tracker outlives the sleepers it counts: the store joins its effects before it goes.
    for (ActivityTracker* t : trackers) t->waitUntilIdle(timeout);
}

void TestClock::advance(Duration by) {
    // Effects started just before this call get to their sleep before time moves.
    ActivityTracker::waitUntilAllIdle(settleTimeout_);
    const Instant target = now() + by;
    for (;;) {
        std::vector<ActivityTracker*> woken;
        if (!wakeNext(target, woken)) return;
        settle(woken, settleTimeout_);
    }
}

void TestClock::run() {
    for (;;) {
        std::optional<Instant> last;
        {
            std::lock_guard lock(mutex_);
            for (const auto& s : sleepers_)
                if (!s.woken && (!last || s.deadline > *last)) last = s.deadline;
        }
        if (!last) return;
        advance(*last - now());
    }
}

std::size_t TestClock::sleeperCount() const {
    std::lock_guard lock(mutex_);
    return static_cast<std::size_t>(std::count_if(sleepers_.begin(), sleepers_.end(), [](const auto& s) { return !s.woken; }));
}

} // namespace tw
