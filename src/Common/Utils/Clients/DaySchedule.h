#pragma once

#include "Platform/Desktop/NotificationRequest.h"

#include <cstdint>
#include <string>

namespace tw {

// One weekday of the reminder schedule.
struct DaySchedule {
    bool enabled = false;
    std::string time; // "HH:MM", 24-hour clock
    std::string title;
    std::string subtitle;
    std::int64_t badge = 0;

    // Only hour and minute set. Two colon-separated whole numbers (empty pieces
    // dropped, so "08::30" reads as 08:30); anything else reads as midnight.
    // Values are not range-checked: "25:70" gives hour 25, minute 70.
    DateComponents timeComponents() const;

    friend bool operator==(const DaySchedule&, const DaySchedule&) = default;
};

} // namespace tw
