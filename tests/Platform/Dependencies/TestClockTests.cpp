#include "Platform/Dependencies/ActivityTracker.h"
#include "Platform/Dependencies/TestClock.h"

#include <gtest/gtest.h>

#include <mutex>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace {

// A worker that behaves like a store's effect: busy while it runs, idle while asleep.
class Worker {
public:
    Worker(tw::ActivityTracker& tracker, std::function<void(std::stop_token)> body) : tracker_(tracker) {
        tracker_.begin();
        thread_ = std::jthread([this, body](std::stop_token stop) {
            tw::ActivityTracker::Scope scope(&tracker_);
            body(stop);
            tracker_.end();
        });
    }
    void stop() { thread_.request_stop(); }
    void join() { thread_.join(); }

private:
    tw::ActivityTracker& tracker_;
    std::jthread thread_;
};

TEST(TestClock, TimerTicksOnePerAdvancedPeriodWithoutRealWaiting) {
    tw::TestClock clock;
    tw::ActivityTracker tracker;
    std::mutex mutex;
    std::vector<long> ticks;
    Worker timer(tracker, [&](std::stop_token stop) {
        while (clock.sleep(1s, stop)) {
            std::lock_guard lock(mutex);
            ticks.push_back(std::chrono::duration_cast<std::chrono::seconds>(clock.now()).count());
        }
    });
    ASSERT_TRUE(tracker.waitUntilIdle(5s));
    clock.advance(500ms);
    {
        std::lock_guard lock(mutex);
        EXPECT_TRUE(ticks.empty());
    }
    clock.advance(2500ms);
    {
        std::lock_guard lock(mutex);
        EXPECT_EQ(ticks, (std::vector<long>{1, 2, 3}));
    }
    EXPECT_EQ(clock.now(), 3s);
    timer.stop();
    timer.join();
    EXPECT_EQ(clock.sleeperCount(), 0u);
}

TEST(TestClock, SleepersWakeInDeadlineOrderAndStopEndsASleepEarly) {
    tw::TestClock clock;
    tw::ActivityTracker tracker;
    std::mutex mutex;
    std::vector<std::string> order;
    auto sleeper = [&](std::chrono::milliseconds d, std::string name) {
        return [&, d, name](std::stop_token stop) {
            const bool elapsed = clock.sleep(d, stop);
            std::lock_guard lock(mutex);
            order.push_back(name + (elapsed ? "" : " stopped"));
        };
    };
    Worker late(tracker, sleeper(80ms, "late"));
    Worker early(tracker, sleeper(40ms, "early"));
    Worker stopped(tracker, sleeper(60ms, "third"));
    ASSERT_TRUE(tracker.waitUntilIdle(5s));
    stopped.stop();
    stopped.join();
    clock.advance(100ms);
    late.join();
    early.join();
    EXPECT_EQ(order, (std::vector<std::string>{"third stopped", "early", "late"}));
}

} // namespace
