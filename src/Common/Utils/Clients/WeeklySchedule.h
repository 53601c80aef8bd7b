#pragma once

#include "Common/Utils/Clients/DaySchedule.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace tw {

// The reminder of each weekday. Weekday numbers count from Sunday = 1 to
// Saturday = 7; they name each day's notification.
struct WeeklySchedule {
    DaySchedule monday;
    DaySchedule tuesday;
    DaySchedule wednesday;
    DaySchedule thursday;
    DaySchedule friday;
    DaySchedule saturday;
    DaySchedule sunday;

    // The enabled days with their weekday numbers, Monday first and Sunday last
    // (2, 3, 4, 5, 6, 7, 1).
    std::vector<std::pair<std::int64_t, DaySchedule>> enabledDays() const;

    friend bool operator==(const WeeklySchedule&, const WeeklySchedule&) = default;
};

} // namespace tw
