#include "Common/Utils/Clients/NotificationConfigFixture.h"

#include "Common/Utils/Clients/ConfigDecoder.h"

#include <gtest/gtest.h>

#include <functional>

using tw::Json;
using tw::test::dayOf;
using tw::test::notificationDocument;

namespace {

TEST(NotificationConfigDecoding, ReadsEveryFieldInItsPlace) {
    Json document = notificationDocument();
    dayOf(document, "friday") = {{"enabled", false}, {"time", "7:5"}, {"title", "T"}, {"subtitle", ""}, {"badge", 9007199254740993}};
    const auto config = tw::test::decoded(document);
    const auto& push = config.pushNotifications;
    EXPECT_TRUE(push.enabled);
    EXPECT_EQ(push.weeklySchedule.monday.title, "monday");
    EXPECT_EQ(push.weeklySchedule.sunday.title, "sunday");
    EXPECT_EQ(push.weeklySchedule.friday, (tw::DaySchedule{false, "7:5", "T", "", 9007199254740993}));
    EXPECT_EQ(push.settings.timeZone, "Europe/Berlin");
    EXPECT_EQ(push.settings.quietHours, (tw::QuietHours{false, 22, 7}));
    EXPECT_EQ(push.settings.categories.reminder.identifier, "daily_reminder");
    ASSERT_EQ(push.settings.categories.reminder.actions.size(), 1u);
    EXPECT_EQ(push.settings.categories.reminder.actions[0],
              (tw::NotificationAction{"open", "Open", {"foreground"}}));
}

TEST(NotificationConfigDecoding, IgnoresUnknownKeys) {
    Json document = notificationDocument();
    dayOf(document, "monday")["colour"] = "red";
    document["pushNotifications"]["extra"] = {1, 2};
    document["other"] = nullptr;
    EXPECT_EQ(tw::test::decoded(document), tw::test::decoded(notificationDocument()));
}

TEST(NotificationConfigDecoding, AnyMissingOrMistypedValueFailsTheWholeDocument) {
    struct Case {
        const char* what;
        std::function<void(Json&)> spoil;
        const char* path;
    };
    const Case cases[] = {
        {"missing subtitle", [](Json& d) { dayOf(d, "monday").erase("subtitle"); },
         "pushNotifications: weeklySchedule: monday: missing key \"subtitle\""},
        {"badge as text", [](Json& d) { dayOf(d, "tuesday")["badge"] = "1"; }, "tuesday: badge"},
        {"fractional badge", [](Json& d) { dayOf(d, "tuesday")["badge"] = 1.5; }, "tuesday: badge"},
        {"null title", [](Json& d) { dayOf(d, "sunday")["title"] = nullptr; }, "sunday: missing key \"title\""},
        {"enabled as number", [](Json& d) { dayOf(d, "friday")["enabled"] = 1; }, "friday: enabled"},
        {"day missing", [](Json& d) { d["pushNotifications"]["weeklySchedule"].erase("saturday"); }, "saturday"},
        {"quiet hour as text", [](Json& d) { d["pushNotifications"]["settings"]["quietHours"]["endTime"] = "7"; },
         "quietHours: endTime"},
        {"option not text",
         [](Json& d) { d["pushNotifications"]["settings"]["categories"]["reminder"]["actions"][0]["options"] = {1}; },
         "actions[0]: options[0]"},
        {"root not an object", [](Json& d) { d = Json::array(); }, "expected an object"},
        {"missing root key", [](Json& d) { d.erase("pushNotifications"); }, "missing key \"pushNotifications\""},
    };
    for (const auto& c : cases) {
        Json document = notificationDocument();
        c.spoil(document);
        const auto config = tw::config_decoder::decodeNotificationConfig(document.dump());
        ASSERT_FALSE(config.has_value()) << c.what;
        EXPECT_NE(config.error().message.find(c.path), std::string::npos) << c.what << ": " << config.error().message;
    }
    EXPECT_FALSE(tw::config_decoder::decodeNotificationConfig("").has_value());
    EXPECT_FALSE(tw::config_decoder::decodeNotificationConfig("{\"pushNotifications\":").has_value());
}

TEST(NotificationConfigEquality, EveryCarriedFieldTakesPart) {
    const auto base = tw::test::decoded(notificationDocument());
    const std::function<void(Json&)> changes[] = {
        [](Json& d) { d["pushNotifications"]["settings"]["timeZone"] = "UTC"; },
        [](Json& d) { d["pushNotifications"]["settings"]["allowUserCustomization"] = true; },
        [](Json& d) { d["pushNotifications"]["settings"]["categories"]["reminder"]["actions"][0]["options"] = Json::array(); },
        [](Json& d) { d["pushNotifications"]["enabled"] = false; },
        [](Json& d) { dayOf(d, "wednesday")["badge"] = 2; },
    };
    for (std::size_t i = 0; i < std::size(changes); ++i) {
        Json document = notificationDocument();
        changes[i](document);
        EXPECT_NE(tw::test::decoded(document), base) << "change " << i;
    }
    EXPECT_EQ(tw::test::decoded(notificationDocument()), base);
}

TEST(WeeklySchedule, EnabledDaysRunMondayToSundayWithSundayLast) {
    Json document = notificationDocument();
    for (const char* day : {"tuesday", "wednesday", "thursday", "friday", "saturday"}) dayOf(document, day)["enabled"] = false;
    const auto days = tw::test::decoded(document).pushNotifications.weeklySchedule.enabledDays();
    ASSERT_EQ(days.size(), 2u);
    EXPECT_EQ(days[0].first, 2);
    EXPECT_EQ(days[0].second.title, "monday");
    EXPECT_EQ(days[1].first, 1);
    EXPECT_EQ(days[1].second.title, "sunday");

    for (const char* day : {"monday", "sunday"}) dayOf(document, day)["enabled"] = false;
    EXPECT_TRUE(tw::test::decoded(document).pushNotifications.weeklySchedule.enabledDays().empty());

    const auto all = tw::test::decoded(notificationDocument()).pushNotifications.weeklySchedule.enabledDays();
    std::vector<std::int64_t> numbers;
    for (const auto& [weekday, _] : all) numbers.push_back(weekday);
    EXPECT_EQ(numbers, (std::vector<std::int64_t>{2, 3, 4, 5, 6, 7, 1}));
}

TEST(DaySchedule, TimeComponentsReadHourAndMinuteOrMidnight) {
    struct Case {
        const char* time;
        std::int64_t hour, minute;
    };
    const Case cases[] = {
        {"09:30", 9, 30},  {"7:5", 7, 5},       {"08::30", 8, 30},  {":08:30", 8, 30},   {"25:70", 25, 70},
        {"-1:30", -1, 30}, {"+7:+5", 7, 5},     {"07:05:00", 0, 0}, {"0730", 0, 0},      {"7.5:00", 0, 0},
        {"", 0, 0},        {" 7:30", 0, 0},     {"7:3a", 0, 0},     {"+-7:30", 0, 0},    {"-:30", 0, 0},
        {"99999999999999999999:00", 0, 0},      {"-9223372036854775808:0", INT64_MIN, 0},
    };
    for (const auto& c : cases) {
        const tw::DaySchedule day{true, c.time, "", "", 0};
        const auto components = day.timeComponents();
        EXPECT_EQ(components, (tw::DateComponents{.weekday = {}, .hour = c.hour, .minute = c.minute})) << '"' << c.time << '"';
    }
}

TEST(QuietHours, HoursAreQuietFromStartUntilBeforeEnd) {
    struct Case {
        std::int64_t start, end, hour;
        bool quiet;
    };
    const Case cases[] = {
        {22, 7, 23, true}, {22, 7, 6, true},   {22, 7, 7, false}, {22, 7, 21, false}, {22, 7, 22, true},
        {22, 7, 0, true},  {13, 15, 14, true}, {13, 15, 15, false}, {13, 15, 12, false}, {13, 15, 13, true},
        {5, 5, 5, true},   {5, 5, 17, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ((tw::QuietHours{true, c.start, c.end}.isQuiet(c.hour)), c.quiet)
            << c.start << "-" << c.end << " at " << c.hour;
}

} // namespace
