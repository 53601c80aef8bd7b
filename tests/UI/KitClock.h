#pragma once

#include "Platform/Dependencies/TestClock.h"
#include "UI/MainScheduler.h"

#include <QCoreApplication>
#include <QEvent>

#include <algorithm>
#include <chrono>
#include <memory>

namespace tw::test {

// A hand-advanced clock for the kit's widgets: advancing it runs, on the GUI
// thread, whatever fell due, and deletes what asked to be deleted. Time moves
// a millisecond at a time, so work started by a task that fell due (a fade
// after a dismissal) is timed from that task's moment, as it would be live.
struct KitClock {
    std::shared_ptr<TestClock> clock = std::make_shared<TestClock>();
    std::shared_ptr<ClockMainScheduler> scheduler = std::make_shared<ClockMainScheduler>(clock);

    void advance(Clock::Duration by) {
        constexpr Clock::Duration step = std::chrono::milliseconds(1);
        for (Clock::Duration done{0}; done < by; done += step) {
            clock->advance(std::min(step, by - done));
            flush();
        }
    }
    static void flush() {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

} // namespace tw::test
