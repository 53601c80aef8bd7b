#pragma once

#include "Platform/Desktop/ScheduledNotificationCenter.h"

#include <chrono>
#include <memory>

namespace tw {

// Delivers due notifications while the program runs: calls deliverDue on the
// centre at once and then every interval, on the thread that made the timer
// (the GUI thread, which needs a running event loop). Stops when destroyed.
class NotificationDeliveryTimer {
public:
    explicit NotificationDeliveryTimer(std::shared_ptr<ScheduledNotificationCenter> center,
                                       std::chrono::milliseconds interval = std::chrono::seconds(30));
    ~NotificationDeliveryTimer();
    NotificationDeliveryTimer(const NotificationDeliveryTimer&) = delete;
    NotificationDeliveryTimer& operator=(const NotificationDeliveryTimer&) = delete;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace tw
