#pragma once

#include "Platform/Dependencies/ActivityTracker.h"
#include "Platform/Dependencies/Clock.h"

#include <QObject>
#include <QPointer>

#include <atomic>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <thread>

namespace tw {

// Timing of the kit's widgets: "run this on the GUI thread in so long" and
// "what time is it", both from one source, so a test drives a toast or a
// notice with a clock it advances by hand and nothing waits for real.
class MainScheduler {
public:
    virtual ~MainScheduler() = default;
    virtual Clock::Instant now() const = 0;
    // Runs `task` on the GUI thread once `delay` has passed, unless `context`
    // is destroyed first. Call from the GUI thread.
    virtual void schedule(Clock::Duration delay, QObject* context, std::function<void()> task) = 0;

    // The live scheduler over Qt's timers, made on first use.
    static std::shared_ptr<MainScheduler> shared();
};

// Qt's own timers and a monotonic clock: what the app runs on.
class QtMainScheduler final : public MainScheduler {
public:
    Clock::Instant now() const override;
    void schedule(Clock::Duration delay, QObject* context, std::function<void()> task) override;
};

// Any tw::Clock, a TestClock above all: each pending task waits on the clock
// on its own thread, counted by an activity tracker so that the test clock's
// advance returns only once the woken task has been posted to the GUI thread;
// the test then processes events to run it.
class ClockMainScheduler final : public MainScheduler {
public:
    explicit ClockMainScheduler(std::shared_ptr<Clock> clock);
    ~ClockMainScheduler() override;

    Clock::Instant now() const override;
    void schedule(Clock::Duration delay, QObject* context, std::function<void()> task) override;

private:
    struct Job {
        std::atomic<bool> done{false};
        std::jthread thread;
    };

    std::shared_ptr<Clock> clock_;
    ActivityTracker tracker_;
    std::mutex mutex_;
    std::list<Job> jobs_;
};

} // namespace tw
