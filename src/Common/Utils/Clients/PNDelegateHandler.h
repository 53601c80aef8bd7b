#pragma once

#include "Platform/Desktop/UserNotificationCenter.h"
#include "Platform/Services/CloudMessaging.h"

#include <optional>
#include <string>

namespace tw {

// The one delegate of both the messaging client and the notification centre.
// The application keeps it for its own lifetime; neither service owns it.
class PNDelegateHandler final : public CloudMessagingDelegate, public UserNotificationCenterDelegate {
public:
    explicit PNDelegateHandler(CloudMessaging& messaging = CloudMessaging::shared()) : messaging_(messaging) {}

    // The token is neither kept nor sent anywhere.
    void didReceiveRegistrationToken(const std::optional<std::string>&) override {}
    // Reports the message to the messaging client and shows it as a banner
    // with sound and badge, local reminders included.
    NotificationPresentationOptions willPresent(const NotificationRequest& notification) override;
    // Opening a notification brings the program forward and changes nothing in it.
    void didReceive(const NotificationResponse&) override {}

private:
    CloudMessaging& messaging_;
};

} // namespace tw
