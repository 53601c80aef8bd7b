#include "Platform/Desktop/NotificationCalendar.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

tw::Date utc(int y, unsigned m, unsigned d, int h, int mi) {
    using namespace std::chrono;
    const sys_days day{year{y} / month{m} / std::chrono::day{d}};
    const auto seconds = day.time_since_epoch() + hours{h} + minutes{mi};
    return tw::Date::fromSecondsSince1970(static_cast<double>(duration_cast<std::chrono::seconds>(seconds).count()));
}

// Central European time in 2026: summer time from 29 March 01:00 UTC to 25 October 01:00 UTC.
tw::NotificationCalendar berlin2026() {
    const tw::Date summerStart = utc(2026, 3, 29, 1, 0), summerEnd = utc(2026, 10, 25, 1, 0);
    return {[=](tw::Date date) { return date >= summerStart && date < summerEnd ? 7200 : 3600; }};
}

tw::DateComponents at(std::optional<std::int64_t> weekday, std::int64_t hour, std::int64_t minute) {
    return {.weekday = weekday, .hour = hour, .minute = minute};
}

TEST(NotificationCalendar, NextDateFollowsTheLocalWallClock) {
    struct Case {
        const char* what;
        tw::NotificationCalendar calendar;
        tw::DateComponents components;
        tw::Date after;
        tw::Date expected;
    };
    const auto cet = berlin2026();
    const auto newYork = tw::NotificationCalendar::fixedOffset(-5 * 3600);
    const Case cases[] = {
        {"later today", cet, at({}, 9, 0), utc(2026, 1, 5, 7, 0), utc(2026, 1, 5, 8, 0)},
        {"the same instant is not after itself", cet, at({}, 9, 0), utc(2026, 1, 5, 8, 0), utc(2026, 1, 6, 8, 0)},
        {"weekly on Sunday from a Monday", cet, at(1, 9, 0), utc(2026, 1, 5, 12, 0), utc(2026, 1, 11, 8, 0)},
        {"daily across the start of summer time", cet, at({}, 9, 0), utc(2026, 3, 28, 8, 0), utc(2026, 3, 29, 7, 0)},
        {"a time inside the skipped hour fires past it", cet, at(1, 2, 30), utc(2026, 3, 28, 12, 0), utc(2026, 3, 29, 1, 30)},
        {"a repeated time fires at its first occurrence", cet, at(1, 2, 30), utc(2026, 10, 24, 12, 0), utc(2026, 10, 25, 0, 30)},
        {"and not again at its second", cet, at(1, 2, 30), utc(2026, 10, 25, 0, 30), utc(2026, 11, 1, 1, 30)},
        {"daily across the end of summer time", cet, at({}, 9, 0), utc(2026, 10, 24, 7, 0), utc(2026, 10, 25, 8, 0)},
        {"into the next month", cet, at({}, 0, 15), utc(2026, 1, 31, 23, 0), utc(2026, 1, 31, 23, 15)},
        {"into a leap day", tw::NotificationCalendar::fixedOffset(0), at({}, 6, 0), utc(2028, 2, 28, 7, 0), utc(2028, 2, 29, 6, 0)},
        {"weekly into the next year", cet, at(6, 23, 59), utc(2026, 12, 31, 12, 0), utc(2027, 1, 1, 22, 59)},
        {"a zone behind UTC moves the UTC date", newYork, at(2, 22, 0), utc(2026, 1, 5, 12, 0), utc(2026, 1, 6, 3, 0)},
        {"local Monday evening is already Tuesday in UTC", newYork, at(3, 1, 0), utc(2026, 1, 6, 3, 0), utc(2026, 1, 6, 6, 0)},
    };
    for (const auto& c : cases) {
        const auto next = c.calendar.nextDate(c.components, c.after);
        ASSERT_TRUE(next.has_value()) << c.what;
        EXPECT_EQ(next->secondsSince1970(), c.expected.secondsSince1970()) << c.what;
    }
}

TEST(NotificationCalendar, ComponentsOutOfRangeNeverFire) {
    const auto calendar = tw::NotificationCalendar::fixedOffset(0);
    const tw::Date now = utc(2026, 1, 5, 12, 0);
    for (const auto& components : {at({}, 24, 0), at({}, -1, 30), at({}, 25, 70), at({}, 9, 60), at(0, 9, 0), at(8, 9, 0),
                                   tw::DateComponents{.weekday = 2, .hour = {}, .minute = 0}})
        EXPECT_FALSE(calendar.nextDate(components, now).has_value());
}

} // namespace
