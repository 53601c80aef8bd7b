#include "Platform/Desktop/NotificationCalendar.h"

#include "Platform/Dependencies/CalendarKey.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <vector>

namespace tw {

namespace {

constexpr std::int64_t secondsPerDay = 86400;

std::int64_t floorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

Date dateAt(std::int64_t secondsSince1970) { return Date::fromSecondsSince1970(static_cast<double>(secondsSince1970)); }

// Sunday = 1 ... Saturday = 7, of a day counted from 1970-01-01.
std::int64_t weekdayOf(std::int64_t day) {
    const std::chrono::weekday weekday{std::chrono::sys_days{std::chrono::days{day}}};
    return static_cast<std::int64_t>(weekday.c_encoding()) + 1;
}

bool within(const std::optional<std::int64_t>& value, std::int64_t low, std::int64_t high) {
    return value && *value >= low && *value <= high;
}

} // namespace

NotificationCalendar NotificationCalendar::current() { return {Calendar::current().secondsFromGMT}; }

NotificationCalendar NotificationCalendar::fixedOffset(std::int32_t seconds) {
    return {[seconds](Date) { return seconds; }};
}

std::optional<Date> NotificationCalendar::nextDate(const DateComponents& components, Date after) const {
    if (!within(components.hour, 0, 23) || !within(components.minute, 0, 59)) return std::nullopt;
    if (components.weekday && !within(components.weekday, 1, 7)) return std::nullopt;

    const auto afterSeconds = static_cast<std::int64_t>(std::floor(after.secondsSince1970()));
    const auto offset = [&](std::int64_t utc) { return static_cast<std::int64_t>(secondsFromGMT(dateAt(utc))); };
    const std::int64_t firstDay = floorDiv(afterSeconds + offset(afterSeconds), secondsPerDay);
    const std::int64_t timeOfDay = *components.hour * 3600 + *components.minute * 60;

    // A week and a day: the match of a weekly trigger lies within it even when a
    // clock change moves the local date under the instant.
    for (std::int64_t day = firstDay - 1; day <= firstDay + 8; ++day) {
        if (components.weekday && weekdayOf(day) != *components.weekday) continue;
        const std::int64_t wall = day * secondsPerDay + timeOfDay;
        // The offsets a day either side; at most one change lies between them.
        const std::int64_t before = offset(wall - secondsPerDay), later = offset(wall + secondsPerDay);
        std::vector<std::int64_t> instants;
        for (const std::int64_t candidate : {before, later})
            if (offset(wall - candidate) == candidate) instants.push_back(wall - candidate);
        const std::int64_t instant = instants.empty() ? wall - before : *std::min_element(instants.begin(), instants.end());
        if (instant > afterSeconds) return dateAt(instant);
    }
    return std::nullopt;
}

} // namespace tw
