#pragma once

#include "Platform/Desktop/UserNotificationCenter.h"
#include "Platform/Desktop/NotificationRequest.h"

#include <expected>
#include <memory>
#include <string>

namespace tw {

// One notification in the desktop's terms: a summary line and a body.
struct DesktopNotification {
    std::string summary;
    std::string body;
    bool playSound = false;

    friend bool operator==(const DesktopNotification&, const DesktopNotification&) = default;
};

// The desktop has no subtitle: it leads the body, above the body text.
DesktopNotification makeDesktopNotification(const NotificationContent& content, bool playSound);

// Shows notifications on the desktop.
class NotificationPoster {
public:
    virtual ~NotificationPoster() = default;
    virtual std::expected<void, NotificationError> post(const DesktopNotification& notification) = 0;
};

// Through the org.freedesktop.Notifications service of the session bus, or of
// the bus at `busAddress` when one is given.
std::shared_ptr<NotificationPoster> makeDBusNotificationPoster(std::string busAddress = {});

} // namespace tw
