#pragma once

#include "Platform/Foundation/Json.h"

#include <cstdint>
#include <optional>
#include <string>

namespace tw {

// What a notification shows. The desktop has no icon badge, so the badge is
// carried for the program's own bookkeeping only.
struct NotificationContent {
    std::string title;
    std::string subtitle;
    std::string body;
    std::optional<std::int64_t> badge;
    std::string categoryIdentifier;
    bool sound = false;
    Json userInfo = Json::object();

    friend bool operator==(const NotificationContent&, const NotificationContent&) = default;
};

// Wall-clock fields a trigger matches; an absent field is not constrained.
// Weekdays count from Sunday = 1 to Saturday = 7.
struct DateComponents {
    std::optional<std::int64_t> weekday;
    std::optional<std::int64_t> hour;
    std::optional<std::int64_t> minute;

    friend bool operator==(const DateComponents&, const DateComponents&) = default;
};

// Fires at the next local time matching the components (in the calendar's
// current time zone at that moment), every time they match when it repeats.
struct CalendarTrigger {
    DateComponents dateMatching;
    bool repeats = false;

    friend bool operator==(const CalendarTrigger&, const CalendarTrigger&) = default;
};

// No trigger: deliver at once.
struct NotificationRequest {
    std::string identifier;
    NotificationContent content;
    std::optional<CalendarTrigger> trigger;

    friend bool operator==(const NotificationRequest&, const NotificationRequest&) = default;
};

} // namespace tw
