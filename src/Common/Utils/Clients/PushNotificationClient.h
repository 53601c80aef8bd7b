#pragma once

#include "Platform/Desktop/UserNotificationCenter.h"
#include "Platform/Desktop/NotificationRequest.h"
#include "Platform/Foundation/FileIO.h"
#include "Platform/Foundation/JsonFwd.h"
#include "Platform/Services/CloudMessaging.h"
#include "Platform/Services/Logger.h"

#include <expected>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace tw {

// Notification permission, registration for remote notifications and the
// device token, over the notification centre and the messaging client.
struct PushNotificationClient {
    // Asks only while the user has not decided; afterwards answers with the
    // stored choice (only "authorized" counts). A fresh grant also registers
    // for remote notifications.
    std::function<std::expected<bool, NotificationError>()> getPermission;
    // Routes payloads the messaging client delivers to the notification
    // centre, which presents them through its delegate as it does reminders.
    std::function<void(std::shared_ptr<UserNotificationCenterDelegate>)> setup;
    std::function<void(const Bytes& deviceToken)> updateDeviceToken;
    std::function<NotificationAuthorizationStatus()> authorizationStatus;

    struct Environment {
        std::shared_ptr<UserNotificationCenter> center;
        CloudMessaging* messaging = nullptr;
        Logger* logger = nullptr;
    };

    static PushNotificationClient live();
    static PushNotificationClient live(Environment environment);
};

// A payload in the messaging service's form, {"aps": {"alert": {"title",
// "subtitle", "body"} or "<body>", "badge", "sound", "category"}, ...}, as the
// request the notification centre presents; the whole payload is its user
// info. Fields of the wrong type are ignored; a payload that is not an object
// is an error.
std::expected<NotificationRequest, std::string> pushNotificationRequest(const Json& payload);

// The `pnClient` dependency. Tests and previews get the live client.
struct PNClientKey {
    using Value = PushNotificationClient;
    static constexpr std::string_view name = "pnClient";
    static Value liveValue() { return PushNotificationClient::live(); }
    static Value testValue() { return PushNotificationClient::live(); }
    static Value previewValue() { return PushNotificationClient::live(); }
};

} // namespace tw
