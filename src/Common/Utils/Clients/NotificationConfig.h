#pragma once

#include "Common/Utils/Clients/NotificationSettings.h"
#include "Common/Utils/Clients/WeeklySchedule.h"

namespace tw {

struct PushNotificationSettings {
    bool enabled = false; // the document's master switch; scheduling does not consult it
    WeeklySchedule weeklySchedule;
    NotificationSettings settings;

    friend bool operator==(const PushNotificationSettings&, const PushNotificationSettings&) = default;
};

// The daily-reminder document of the remote configuration key "push_notifications".
struct NotificationConfig {
    PushNotificationSettings pushNotifications;

    friend bool operator==(const NotificationConfig&, const NotificationConfig&) = default;
};

} // namespace tw
