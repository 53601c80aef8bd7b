#pragma once

#include "Platform/Desktop/NotificationRequest.h"
#include "Platform/Foundation/Date.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace tw {

// The local calendar as notification scheduling needs it: the time zone's
// offset from UTC at any instant. Injected, so schedules across daylight-saving
// changes are computed from a table in tests instead of the machine's zone.
struct NotificationCalendar {
    std::function<std::int32_t(Date)> secondsFromGMT;

    // The machine's time zone as it is when asked (localtime_r).
    static NotificationCalendar current();
    static NotificationCalendar fixedOffset(std::int32_t seconds);

    // The first instant strictly after `after` whose local wall time matches the
    // components. Hour and minute are required and must be within 0-23 and
    // 0-59, and a weekday within 1-7, else the trigger never fires (no value).
    // A wall time skipped by a forward clock change fires as far past the gap
    // as it lay inside it (02:30 in a 02:00-03:00 gap fires at 03:30); one
    // repeated by a backward change fires at its first occurrence only.
    std::optional<Date> nextDate(const DateComponents& components, Date after) const;
};

} // namespace tw
