#include "Platform/Desktop/NetworkMonitor.h"

namespace tw {

NetworkMonitor::NetworkMonitor(std::unique_ptr<NetworkPathSource> source, MainQueue mainQueue,
                               NotificationCenter& center)
    : source_(std::move(source)) {
    flags_->path = source_->currentPath();
    // The handler holds the flags weakly: updates after the monitor is gone do nothing.
    source_->start([weak = std::weak_ptr<Flags>(flags_), mainQueue = std::move(mainQueue), &center](NetworkPath path) {
        if (const auto flags = weak.lock()) update(flags, path, mainQueue, center);
    });
}

void NetworkMonitor::update(const std::shared_ptr<Flags>& flags, NetworkPath path, const MainQueue& mainQueue,
                            NotificationCenter& center) {
    bool restored = false;
    {
        std::lock_guard lock(flags->mutex);
        restored = !flags->path.isSatisfied && path.isSatisfied;
        flags->path = path;
    }
    if (restored) mainQueue([&center] { center.post(internetConnectionRestoredNotification); });
}

bool NetworkMonitor::isConnected() const {
    std::lock_guard lock(flags_->mutex);
    return flags_->path.isSatisfied;
}

bool NetworkMonitor::isExpensive() const {
    std::lock_guard lock(flags_->mutex);
    return flags_->path.isExpensive;
}

} // namespace tw
