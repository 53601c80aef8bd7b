#include "Common/Utils/Clients/FakeNotificationCenter.h"
#include "Common/Utils/Clients/NotificationConfigFixture.h"

#include "Common/Utils/Clients/LocalNotificationClient.h"

#include <gtest/gtest.h>

#include <memory>

using tw::Json;
using tw::test::dayOf;

namespace {

struct Fixture {
    std::shared_ptr<tw::test::FakeNotificationCenter> center = std::make_shared<tw::test::FakeNotificationCenter>();
    std::vector<std::pair<tw::LogLevel, std::string>> lines;
    tw::Logger logger{tw::Logger::Options{.minimumLevel = tw::LogLevel::debug, .toStandardError = false, .file = {}}};
    tw::LocalNotificationClient client;

    Fixture() {
        logger.setObserver([this](tw::LogLevel level, std::string_view line) { lines.emplace_back(level, line); });
        client = tw::LocalNotificationClient::live(center, logger);
    }
    bool logged(const std::string& line) const {
        return std::find_if(lines.begin(), lines.end(), [&](const auto& l) { return l.second == line; }) != lines.end();
    }
    const tw::NotificationRequest* pending(const std::string& identifier) const {
        for (const auto& r : center->pending)
            if (r.identifier == identifier) return &r;
        return nullptr;
    }
};

Json onlyDays(std::initializer_list<const char*> enabled) {
    Json document = tw::test::notificationDocument();
    for (const char* day : {"monday", "tuesday", "wednesday", "thursday", "friday", "saturday", "sunday"})
        dayOf(document, day)["enabled"] = false;
    for (const char* day : enabled) dayOf(document, day)["enabled"] = true;
    return document;
}

tw::NotificationRequest request(std::string identifier, std::string title, std::optional<tw::CalendarTrigger> trigger) {
    return {std::move(identifier), {.title = std::move(title), .subtitle = "sub"}, std::move(trigger)};
}

TEST(LocalNotificationClient, SchedulesOneRepeatingReminderPerEnabledWeekday) {
    Fixture f;
    Json document = onlyDays({"monday", "sunday"});
    dayOf(document, "sunday")["time"] = "7:5";
    dayOf(document, "sunday")["badge"] = 4;
    ASSERT_TRUE(f.client.scheduleNotifications(tw::test::decoded(document)));

    ASSERT_EQ(f.center->added.size(), 2u);
    EXPECT_EQ(f.center->added[0].identifier, "daily_notification_2");
    const auto& sunday = f.center->added[1];
    EXPECT_EQ(sunday.identifier, "daily_notification_1");
    EXPECT_EQ(sunday.content.title, "sunday");
    EXPECT_EQ(sunday.content.subtitle, "sub");
    EXPECT_EQ(sunday.content.badge, 4);
    EXPECT_EQ(sunday.content.categoryIdentifier, "daily_reminder");
    EXPECT_FALSE(sunday.content.sound);
    EXPECT_EQ(sunday.trigger, (tw::CalendarTrigger{.dateMatching = {1, 7, 5}, .repeats = true}));
    EXPECT_TRUE(f.logged("Scheduled notification for weekday 1 at 7:5"));
    // The disabled days go in one removal, and the line lists them.
    ASSERT_EQ(f.center->removals.size(), 1u);
    EXPECT_EQ(f.center->removals[0], (std::vector<std::string>{"daily_notification_3", "daily_notification_4",
                                                               "daily_notification_5", "daily_notification_6",
                                                               "daily_notification_7"}));
    EXPECT_TRUE(f.logged("Cancelled notifications for disabled days: [3, 4, 5, 6, 7]"));
}

TEST(LocalNotificationClient, SchedulingTheSameDocumentAgainAddsNothing) {
    Fixture f;
    const auto config = tw::test::decoded(onlyDays({"tuesday", "friday"}));
    ASSERT_TRUE(f.client.scheduleNotifications(config));
    f.center->added.clear();
    f.center->removals.clear();
    f.lines.clear();
    ASSERT_TRUE(f.client.scheduleNotifications(config));
    EXPECT_TRUE(f.center->added.empty());
    EXPECT_TRUE(f.logged("Notification for weekday 3 unchanged, keeping existing"));
    EXPECT_TRUE(f.logged("Notification for weekday 6 unchanged, keeping existing"));
    ASSERT_EQ(f.center->removals.size(), 1u);
    EXPECT_EQ(f.center->removals[0].size(), 5u);
}

TEST(LocalNotificationClient, ReplacesOnlyWhatChangedInTitleSubtitleOrTime) {
    struct Case {
        const char* what;
        const char* key;
        Json value;
        bool replaced;
    };
    const Case cases[] = {
        {"time", "time", "09:30", true},
        {"title", "title", "New", true},
        {"subtitle", "subtitle", "", true},
        {"badge", "badge", 7, false},
    };
    for (const auto& c : cases) {
        Fixture f;
        Json document = onlyDays({"wednesday"});
        ASSERT_TRUE(f.client.scheduleNotifications(tw::test::decoded(document)));
        f.center->added.clear();
        f.center->removals.clear();
        dayOf(document, "wednesday")[c.key] = c.value;
        ASSERT_TRUE(f.client.scheduleNotifications(tw::test::decoded(document)));
        EXPECT_EQ(f.center->added.size(), c.replaced ? 1u : 0u) << c.what;
        EXPECT_EQ(f.logged("Notification for weekday 4 changed, cancelling existing"), c.replaced) << c.what;
        if (c.replaced) {
            EXPECT_EQ(f.center->removals.front(), std::vector<std::string>{"daily_notification_4"}) << c.what;
        } else {
            EXPECT_EQ(f.pending("daily_notification_4")->content.badge, 1) << "keeps the old badge";
        }
    }
    // A changed category keeps the reminder too.
    Fixture f;
    Json document = onlyDays({"wednesday"});
    ASSERT_TRUE(f.client.scheduleNotifications(tw::test::decoded(document)));
    document["pushNotifications"]["settings"]["categories"]["reminder"]["identifier"] = "other";
    f.center->added.clear();
    ASSERT_TRUE(f.client.scheduleNotifications(tw::test::decoded(document)));
    EXPECT_TRUE(f.center->added.empty());
    EXPECT_EQ(f.pending("daily_notification_4")->content.categoryIdentifier, "daily_reminder");
}

TEST(LocalNotificationClient, AReminderWithoutACalendarTriggerCountsAsChanged) {
    Fixture f;
    f.center->pending = {request("daily_notification_3", "tuesday", std::nullopt)};
    ASSERT_TRUE(f.client.scheduleNotifications(tw::test::decoded(onlyDays({"tuesday"}))));
    EXPECT_TRUE(f.logged("Notification for weekday 3 changed, cancelling existing"));
    ASSERT_EQ(f.center->added.size(), 1u);
    EXPECT_TRUE(f.center->added[0].trigger.has_value());
}

TEST(LocalNotificationClient, QuietHoursSkipADayAndKeepItsEarlierReminder) {
    struct Case {
        std::int64_t start, end;
        const char* time;
        bool skipped;
    };
    const Case cases[] = {{22, 7, "23:30", true}, {22, 7, "06:59", true},  {22, 7, "07:00", false},
                          {22, 7, "21:59", false}, {13, 15, "14:59", true}, {13, 15, "15:00", false},
                          {13, 15, "12:59", false}};
    for (const auto& c : cases) {
        Fixture f;
        const tw::CalendarTrigger earlier{.dateMatching = {2, 12, 0}, .repeats = true};
        f.center->pending = {request("daily_notification_2", "old", earlier)};
        Json document = onlyDays({"monday"});
        document["pushNotifications"]["settings"]["quietHours"] = {{"enabled", true}, {"startTime", c.start}, {"endTime", c.end}};
        dayOf(document, "monday")["time"] = c.time;
        ASSERT_TRUE(f.client.scheduleNotifications(tw::test::decoded(document)));
        EXPECT_EQ(f.logged("Skipping notification for weekday 2 due to quiet hours"), c.skipped) << c.time;
        EXPECT_EQ(f.pending("daily_notification_2")->content.title, c.skipped ? "old" : "monday") << c.time;
        // A quiet day is still an enabled day: it is not among the removed ones.
        EXPECT_TRUE(f.logged("Cancelled notifications for disabled days: [1, 3, 4, 5, 6, 7]")) << c.time;
    }
}

TEST(LocalNotificationClient, NeverTouchesRequestsOfOtherIdentifiers) {
    Fixture f;
    const tw::CalendarTrigger trigger{.dateMatching = {3, 9, 0}, .repeats = true};
    f.center->pending = {request("promo", "keep", trigger), request("daily_notification_8", "keep", trigger),
                         request("daily_notification_03", "alias", trigger),
                         request("daily__notification_3_x", "keep", trigger)};
    ASSERT_TRUE(f.client.scheduleNotifications(tw::test::decoded(onlyDays({}))));
    ASSERT_TRUE(f.client.cancelNotifications());
    for (const char* id : {"promo", "daily_notification_8", "daily_notification_03", "daily__notification_3_x"})
        EXPECT_NE(f.pending(id), nullptr) << id;
    EXPECT_TRUE(f.logged("Cancelled notifications for disabled days: [1, 2, 3, 4, 5, 6, 7]"));
    EXPECT_EQ(f.center->removals.back(),
              (std::vector<std::string>{"daily_notification_1", "daily_notification_2", "daily_notification_3",
                                        "daily_notification_4", "daily_notification_5", "daily_notification_6",
                                        "daily_notification_7"}));
    EXPECT_TRUE(f.logged("Cancelled all daily notifications"));
}

TEST(LocalNotificationClient, AFailedAddStopsSchedulingWithTheError) {
    Fixture f;
    f.center->failAddingIdentifier = "daily_notification_4";
    const auto result = f.client.scheduleNotifications(tw::test::decoded(onlyDays({"tuesday", "wednesday", "friday"})));
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error().message, "disk full");
    ASSERT_EQ(f.center->added.size(), 1u); // Tuesday stays; Friday and the removals never ran
    EXPECT_TRUE(f.center->removals.empty());
}

TEST(LocalNotificationClient, RequestPermissionAsksForAlertsAndBadgesAndLogsTheAnswer) {
    Fixture f;
    f.center->promptAnswer = false;
    EXPECT_EQ(f.client.requestPermission(), false);
    EXPECT_TRUE(f.center->askedFor.alert && f.center->askedFor.badge && !f.center->askedFor.sound);
    EXPECT_TRUE(f.logged("Notification permission granted: false"));

    Fixture failing;
    failing.center->promptAnswer = std::unexpected(tw::NotificationError{tw::NotificationError::Code::promptUnavailable, "no window"});
    const auto answer = failing.client.requestPermission();
    ASSERT_FALSE(answer.has_value());
    ASSERT_EQ(failing.lines.size(), 1u);
    EXPECT_EQ(failing.lines[0], std::make_pair(tw::LogLevel::error, std::string("Failed to request notification permission: no window")));
}

} // namespace
