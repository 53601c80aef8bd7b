/*
 * Two ways to run a task on the GUI thread after a delay. One hands it to a Qt single-shot timer;
 * the other lets a thread of its own sleep on the given clock and then posts the task to the
 * application object's event queue.
 */
#include "UI/MainScheduler.h"

#include <QCoreApplication>
#include <QTimer>

#include <chrono>

namespace tw {

std::shared_ptr<MainScheduler> MainScheduler::shared() {
    static const std::shared_ptr<MainScheduler> scheduler = std::make_shared<QtMainScheduler>();
    return scheduler;
}

Clock::Instant QtMainScheduler::now() const {
    return std::chrono::duration_cast<Clock::Instant>(std::chrono::steady_clock::now().time_since_epoch());
}

void QtMainScheduler::schedule(Clock::Duration delay, QObject* context, std::function<void()> task) {
    // Rounded up so that a task never runs early: 0.4 ms becomes 1 ms, and a negative delay
    // becomes 0.
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(std::max(delay, Clock::Duration{0}));
    QTimer::singleShot(ms, context, std::move(task));
}

ClockMainScheduler::ClockMainScheduler(std::shared_ptr<Clock> clock) : clock_(std::move(clock)) {}

ClockMainScheduler::~ClockMainScheduler() {
    // Job threads never take mutex_, so joining them under the lock cannot deadlock.
    std::lock_guard lock(mutex_);
    // Stopping wakes every sleeper at once; the jthreads join as the list goes.
    for (auto& job : jobs_) job.thread.request_stop();
    jobs_.clear();
}

Clock::Instant ClockMainScheduler::now() const { return clock_->now(); }

void ClockMainScheduler::schedule(Clock::Duration delay, QObject* context, std::function<void()> task) {
    // The worker thread only carries this pointer; it is tested inside the posted call, on the GUI
    // thread.
    QPointer<QObject> guard(context);
    auto run = [guard, task = std::move(task)] {
        if (guard) task();
    };
    std::lock_guard lock(mutex_);
    // Finished jobs are dropped here, which joins their threads. The list keeps the others at
    // fixed addresses, as each running thread holds a reference to its own job.
    jobs_.remove_if([](const Job& job) { return job.done.load(); });
    Job& job = jobs_.emplace_back();
    // Counted before the thread exists, so the job is already pending when schedule returns.
    tracker_.begin();
    job.thread = std::jthread([this, &job, delay, run = std::move(run)](std::stop_token stop) mutable {
        {
            ActivityTracker::Scope scope(&tracker_);
            if (clock_->sleep(delay, stop) && !stop.stop_requested())
                QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(run), Qt::QueuedConnection);
        }
        job.done = true;
        tracker_.end();
    });
}

} // namespace tw
