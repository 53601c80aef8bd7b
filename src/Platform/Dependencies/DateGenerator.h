#pragma once

#include "Platform/Foundation/Date.h"

#include <functional>
#include <string_view>
#include <utility>

namespace tw {

// Gives the current date: `tw::dependency<tw::DateKey>()()` or `.now()`.
class DateGenerator {
public:
    explicit DateGenerator(std::function<Date()> now) : now_(std::move(now)) {}
    static DateGenerator live() { return DateGenerator([] { return Date::now(); }); }
    static DateGenerator constant(Date date) { return DateGenerator([date] { return date; }); }

    Date now() const { return now_(); }
    Date operator()() const { return now_(); }

private:
    std::function<Date()> now_;
};

// The `date` dependency. No test value: a test pins the date it expects.
struct DateKey {
    using Value = DateGenerator;
    static constexpr std::string_view name = "date";
    static Value liveValue() { return DateGenerator::live(); }
};

} // namespace tw
