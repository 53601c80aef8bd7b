#pragma once

#include <chrono>
#include <compare>
#include <cstdint>

namespace tw {

// A point in time, held as seconds since 2001-01-01 00:00:00 UTC (the reference
// date that stored records of older builds count from). Stored JSON documents
// write dates as milliseconds since 1970.
struct Date {
    static constexpr double kSecondsFrom1970To2001 = 978307200.0;

    double secondsSinceReferenceDate = 0;

    static Date now();
    static constexpr Date fromSecondsSince1970(double s) { return Date{s - kSecondsFrom1970To2001}; }
    static constexpr Date fromMillisecondsSince1970(double ms) { return fromSecondsSince1970(ms / 1000.0); }
    static constexpr Date fromSecondsSinceReferenceDate(double s) { return Date{s}; }

    constexpr double secondsSince1970() const { return secondsSinceReferenceDate + kSecondsFrom1970To2001; }
    constexpr double millisecondsSince1970() const { return secondsSince1970() * 1000.0; }

    constexpr Date addingSeconds(double s) const { return Date{secondsSinceReferenceDate + s}; }
    constexpr double secondsSince(Date other) const { return secondsSinceReferenceDate - other.secondsSinceReferenceDate; }

    friend constexpr auto operator<=>(const Date&, const Date&) = default;
    friend constexpr bool operator==(const Date&, const Date&) = default;
};

inline Date Date::now() {
    using namespace std::chrono;
    const auto since1970 = duration<double>(system_clock::now().time_since_epoch()).count();
    return fromSecondsSince1970(since1970);
}

} // namespace tw
