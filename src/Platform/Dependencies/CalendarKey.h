#pragma once

#include "Platform/Foundation/Date.h"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string_view>

namespace tw {

struct CalendarDay {
    int year = 0;
    int month = 0;
    int day = 0;
    friend bool operator==(const CalendarDay&, const CalendarDay&) = default;
};

// The Gregorian calendar in a time zone given by its offset from UTC at each
// instant, so tests fix the zone instead of reading the machine's.
struct Calendar {
    std::function<std::int32_t(Date)> secondsFromGMT;

    // The machine's time zone as it is when asked.
    static Calendar current();
    static Calendar fixedOffset(std::int32_t seconds) {
        return Calendar{[seconds](Date) { return seconds; }};
    }

    CalendarDay day(Date date) const {
        using namespace std::chrono;
        const double local = date.secondsSince1970() + (secondsFromGMT ? secondsFromGMT(date) : 0);
        const auto days = floor<std::chrono::days>(sys_seconds(seconds(static_cast<std::int64_t>(std::floor(local)))));
        const year_month_day ymd{days};
        return {int(ymd.year()), int(unsigned(ymd.month())), int(unsigned(ymd.day()))};
    }
};

// The `calendar` dependency. Tests get UTC.
struct CalendarKey {
    using Value = Calendar;
    static constexpr std::string_view name = "calendar";
    static Value liveValue() { return Calendar::current(); }
    static Value testValue() { return Calendar::fixedOffset(0); }
};

} // namespace tw
