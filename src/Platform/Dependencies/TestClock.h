#pragma once

// A clock that moves only when the test says so. `advance` first lets running
// effects reach their sleep (or finish); then sleepers wake in deadline
// order (one at a time, sleep order breaking ties) as it passes their deadlines;
// after waking one, `advance` waits until the effects they belong to are idle again
// (finished, or asleep on this clock) before it moves on. A timer effect under
// it therefore runs tick by tick with no real waiting:
//
//   auto clock = std::make_shared<tw::TestClock>();
//   tw::TestStore<State, Action> store(State{}, Feature{},
//       {.dependencies = [&](tw::DependencyValues& d) { d.set<tw::ClockKey>(clock); }});
//   store.send(Action{startTimer{}});
//   clock->advance(std::chrono::seconds(3));
//   store.receive<tick>(...); // three times

#include "Platform/Dependencies/Clock.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <list>
#include <mutex>
#include <vector>

namespace tw {

class ActivityTracker;

class TestClock final : public Clock {
public:
    explicit TestClock(Instant start = Instant{0},
                       std::chrono::milliseconds settleTimeout = std::chrono::seconds(5));

    Instant now() const override;
    bool sleep(Duration duration, std::stop_token stop) override;

    // Moves time forward by `by`, waking every sleeper whose deadline it passes, earliest first.
    void advance(Duration by = Duration{0});
    // Advances until no sleeper is left (sleepers that keep re-arming are followed to the end).
    void run();
    std::size_t sleeperCount() const;

private:
    struct Sleeper {
        Instant deadline;
        std::uint64_t order;
        ActivityTracker* tracker;
        bool woken = false;
        bool markedIdle = false;
    };

    void wakeLocked(Sleeper& sleeper);

    // Wakes the earliest sleeper due by `limit`; false when there is none.
    bool wakeNext(Instant limit, std::vector<ActivityTracker*>& woken);
    static void settle(const std::vector<ActivityTracker*>& trackers, std::chrono::milliseconds timeout);

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    Instant now_;
    std::uint64_t nextOrder_ = 0;
    std::list<Sleeper> sleepers_;
    std::chrono::milliseconds settleTimeout_;
};

} // namespace tw
