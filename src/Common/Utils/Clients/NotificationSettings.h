#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tw {

// Whole hours during which no reminder is scheduled; the end hour itself is no
// longer quiet.
struct QuietHours {
    bool enabled = false;
    std::int64_t startTime = 0;
    std::int64_t endTime = 0;

    // Minutes play no part. A window whose start is after its end runs past
    // midnight. One whose start equals its end covers every hour: the document
    // asked for quiet hours, and a window of no hours would ignore that.
    bool isQuiet(std::int64_t hour) const;

    friend bool operator==(const QuietHours&, const QuietHours&) = default;
};

struct NotificationAction {
    std::string identifier;
    std::string title;
    std::vector<std::string> options;

    friend bool operator==(const NotificationAction&, const NotificationAction&) = default;
};

struct NotificationCategory {
    std::string identifier;
    std::vector<NotificationAction> actions; // carried, not registered with the desktop

    friend bool operator==(const NotificationCategory&, const NotificationCategory&) = default;
};

struct NotificationCategories {
    NotificationCategory reminder;

    friend bool operator==(const NotificationCategories&, const NotificationCategories&) = default;
};

struct NotificationSettings {
    std::string timeZone; // carried and compared; reminders follow the machine's own zone
    bool allowUserCustomization = false;
    QuietHours quietHours;
    NotificationCategories categories;

    friend bool operator==(const NotificationSettings&, const NotificationSettings&) = default;
};

} // namespace tw
