#include "Platform/Desktop/NotificationDeliveryTimer.h"

#include <QTimer>

namespace tw {

struct NotificationDeliveryTimer::Impl {
    QTimer timer;
};

NotificationDeliveryTimer::NotificationDeliveryTimer(std::shared_ptr<ScheduledNotificationCenter> center,
                                                     std::chrono::milliseconds interval)
    : impl_(std::make_unique<Impl>()) {
    QObject::connect(&impl_->timer, &QTimer::timeout, [center] { center->deliverDue(); });
    impl_->timer.start(interval);
    // What came due while the program was closed is settled at launch, not a tick later.
    center->deliverDue();
}

NotificationDeliveryTimer::~NotificationDeliveryTimer() = default;

} // namespace tw
