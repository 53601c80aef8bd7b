#pragma once

#include "Common/Utils/Clients/NotificationConfig.h"
#include "Platform/Desktop/UserNotificationCenter.h"
#include "Platform/Services/Logger.h"

#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace tw {

// Daily reminders from a notification document: at most one repeating
// notification per weekday, named "daily_notification_<weekday>" (Sunday = 1).
// A weekday's pending reminder is replaced only when its title, subtitle or
// time changed, and reminders of days the document disables are removed;
// requests under any other identifier are never touched. Scheduling never asks
// for permission: requests are kept whatever the user's answer, and shown only
// once notifications are allowed.
struct LocalNotificationClient {
    // Fails only when a request cannot be added; days handled before stay.
    std::function<std::expected<void, NotificationError>(const NotificationConfig&)> scheduleNotifications;
    std::function<std::expected<void, NotificationError>()> cancelNotifications;
    // Asks for alerts and badges (not sounds); true when granted.
    std::function<std::expected<bool, NotificationError>()> requestPermission;

    static constexpr std::string_view identifierPrefix = "daily_notification_";
    static std::string identifier(std::int64_t weekday);

    // Over the program's notification centre and log.
    static LocalNotificationClient live();
    static LocalNotificationClient live(std::shared_ptr<UserNotificationCenter> center, Logger& logger);
};

// The `localNotificationClient` dependency. Tests and previews get the live
// client; a test that schedules overrides it with one over its own centre.
struct LocalNotificationKey {
    using Value = LocalNotificationClient;
    static constexpr std::string_view name = "localNotificationClient";
    static Value liveValue() { return LocalNotificationClient::live(); }
    static Value testValue() { return LocalNotificationClient::live(); }
    static Value previewValue() { return LocalNotificationClient::live(); }
};

} // namespace tw
