#include "Platform/Desktop/ScheduledNotificationCenter.h"

#include "Platform/Foundation/FileIO.h"
#include "Support/TemporaryDirectory.h"

#include <gtest/gtest.h>

namespace {

using Status = tw::NotificationAuthorizationStatus;

class RecordingPoster final : public tw::NotificationPoster {
public:
    std::vector<tw::DesktopNotification> posted;
    std::expected<void, tw::NotificationError> post(const tw::DesktopNotification& n) override {
        posted.push_back(n);
        return {};
    }
};

class Presenter final : public tw::UserNotificationCenterDelegate {
public:
    tw::NotificationPresentationOptions options{.banner = true, .sound = true};
    std::vector<std::string> asked;
    tw::NotificationPresentationOptions willPresent(const tw::NotificationRequest& n) override {
        asked.push_back(n.identifier);
        return options;
    }
    void didReceive(const tw::NotificationResponse&) override {}
};

// 2026-01-05 is a Monday; the calendar is UTC.
constexpr double monday0900 = 1767603600;

struct Fixture {
    tw::test::TemporaryDirectory folder;
    std::filesystem::path file = folder / "Notifications" / "pending-notifications.json";
    double now = monday0900 - 3600;
    std::shared_ptr<RecordingPoster> poster = std::make_shared<RecordingPoster>();
    std::shared_ptr<Presenter> presenter = std::make_shared<Presenter>();

    std::unique_ptr<tw::ScheduledNotificationCenter> make(std::filesystem::path at = {}) {
        auto center = std::make_unique<tw::ScheduledNotificationCenter>(tw::ScheduledNotificationCenter::Options{
            .file = at.empty() ? file : at,
            .calendar = tw::NotificationCalendar::fixedOffset(0),
            .poster = poster,
            .now = [this] { return tw::Date::fromSecondsSince1970(now); },
            .lateDeliveryLimit = std::chrono::minutes(15)});
        center->setDelegate(presenter);
        center->setAuthorizationPrompt([](auto) { return std::expected<bool, tw::NotificationError>(true); });
        return center;
    }
};

tw::NotificationRequest weekly(std::string id, std::int64_t weekday, std::int64_t hour, bool repeats = true) {
    return {std::move(id),
            {.title = "Grade", .subtitle = "today", .badge = 1, .categoryIdentifier = "daily_reminder", .userInfo = {{"k", 1}}},
            tw::CalendarTrigger{.dateMatching = {weekday, hour, 0}, .repeats = repeats}};
}

TEST(ScheduledNotificationCenter, KeepsPendingRequestsAndTheUsersAnswerAcrossRelaunches) {
    Fixture f;
    {
        auto center = f.make();
        ASSERT_TRUE(center->add(weekly("a", 2, 9)));
        ASSERT_TRUE(center->add(weekly("b", 3, 10, false)));
        ASSERT_TRUE(center->add(weekly("a", 2, 11))); // replaces
        EXPECT_EQ(center->requestAuthorization({.alert = true}), true);
    }
    auto reopened = f.make();
    EXPECT_EQ(reopened->pendingRequests(), (std::vector{weekly("b", 3, 10, false), weekly("a", 2, 11)}));
    EXPECT_EQ(reopened->authorizationStatus(), Status::authorized);
    reopened->removePendingRequests({"a", "unknown"});
    EXPECT_EQ(f.make()->pendingRequests(), std::vector{weekly("b", 3, 10, false)});
}

TEST(ScheduledNotificationCenter, DeliversWhatCameDueSinceTheLastCheck) {
    Fixture f;
    auto center = f.make();
    ASSERT_TRUE(center->requestAuthorization({}));
    ASSERT_TRUE(center->add(weekly("weekly", 2, 9)));
    ASSERT_TRUE(center->add(weekly("once", 2, 9, false)));
    EXPECT_EQ(center->nextFireDate("weekly")->secondsSince1970(), monday0900);

    f.now = monday0900 - 1;
    EXPECT_TRUE(center->deliverDue().delivered.empty());
    f.now = monday0900 + 30;
    EXPECT_EQ(center->deliverDue().delivered, (std::vector<std::string>{"weekly", "once"}));
    ASSERT_EQ(f.poster->posted.size(), 2u);
    EXPECT_EQ(f.poster->posted[0], (tw::DesktopNotification{"Grade", "today", false})) << "the content has no sound";
    EXPECT_EQ(center->pendingRequests(), std::vector{weekly("weekly", 2, 9)});
    f.now += 60;
    EXPECT_TRUE(center->deliverDue().delivered.empty()) << "each occurrence is delivered once";
    EXPECT_EQ(center->nextFireDate("weekly")->secondsSince1970(), monday0900 + 7 * 86400);
}

TEST(ScheduledNotificationCenter, SkipsOccurrencesThatPassedLongAgo) {
    Fixture f;
    {
        auto center = f.make();
        ASSERT_TRUE(center->requestAuthorization({}));
        ASSERT_TRUE(center->add(weekly("weekly", 2, 9)));
        ASSERT_TRUE(center->add(weekly("once", 2, 9, false)));
    }
    // The program was closed over three Mondays and comes back 20 minutes after the last one.
    f.now = monday0900 + 14 * 86400 + 20 * 60;
    auto center = f.make();
    const auto delivery = center->deliverDue();
    EXPECT_TRUE(delivery.delivered.empty());
    EXPECT_EQ(delivery.missed, (std::vector<std::string>{"weekly", "once"}));
    EXPECT_TRUE(f.poster->posted.empty());
    EXPECT_EQ(center->pendingRequests(), std::vector{weekly("weekly", 2, 9)});

    f.now = monday0900 + 21 * 86400 + 14 * 60; // within the limit
    EXPECT_EQ(center->deliverDue().delivered, std::vector<std::string>{"weekly"});
}

TEST(ScheduledNotificationCenter, ShowsNothingWithoutPermissionOrWhenTheDelegateDeclines) {
    struct Case {
        const char* what;
        bool authorize;
        bool withDelegate;
        tw::NotificationPresentationOptions options;
        bool shown;
    };
    const Case cases[] = {
        {"undecided", false, true, {.banner = true}, false},
        {"no delegate", true, false, {.banner = true}, false},
        {"no banner", true, true, {.sound = true, .badge = true}, false},
        {"list only", true, true, {.list = true}, true},
    };
    for (const auto& c : cases) {
        Fixture f;
        auto center = f.make();
        if (c.authorize) {
            ASSERT_TRUE(center->requestAuthorization({}));
        }
        if (!c.withDelegate) center->setDelegate({});
        f.presenter->options = c.options;
        ASSERT_TRUE(center->add(weekly("a", 2, 9)));
        f.now = monday0900;
        EXPECT_EQ(center->deliverDue().delivered.size(), c.shown ? 1u : 0u) << c.what;
        EXPECT_EQ(f.poster->posted.size(), c.shown ? 1u : 0u) << c.what;
    }
}

TEST(ScheduledNotificationCenter, AsksOnceAndKeepsTheAnswer) {
    Fixture f;
    auto center = f.make();
    center->setAuthorizationPrompt({});
    const auto unasked = center->requestAuthorization({});
    ASSERT_FALSE(unasked.has_value());
    EXPECT_EQ(unasked.error().code, tw::NotificationError::Code::promptUnavailable);
    EXPECT_EQ(center->authorizationStatus(), Status::notDetermined);

    int prompts = 0;
    center->setAuthorizationPrompt([&](auto) { ++prompts; return std::expected<bool, tw::NotificationError>(false); });
    EXPECT_EQ(center->requestAuthorization({}), false);
    EXPECT_EQ(center->requestAuthorization({}), false);
    EXPECT_EQ(prompts, 1);
    EXPECT_EQ(f.make()->authorizationStatus(), Status::denied);
}

TEST(ScheduledNotificationCenter, ARequestThatCannotBeStoredIsRefused) {
    Fixture f;
    ASSERT_TRUE(tw::writeFileAtomically(f.folder / "blocker", std::string_view("a file, not a folder")));
    auto center = f.make(f.folder / "blocker" / "pending.json");
    const auto added = center->add(weekly("a", 2, 9));
    ASSERT_FALSE(added.has_value());
    EXPECT_EQ(added.error().code, tw::NotificationError::Code::storageFailed);
    EXPECT_TRUE(center->pendingRequests().empty());
}

TEST(ScheduledNotificationCenter, AnUnreadableScheduleIsSetAsideAndABadEntryDropped) {
    Fixture f;
    ASSERT_TRUE(tw::createDirectories(f.file.parent_path()));
    ASSERT_TRUE(tw::writeFileAtomically(f.file, std::string_view("{not json")));
    EXPECT_TRUE(f.make()->pendingRequests().empty());
    auto aside = f.file;
    aside += ".corrupt";
    EXPECT_EQ(tw::readTextFile(aside).value_or(""), "{not json");

    {
        auto center = f.make();
        ASSERT_TRUE(center->add(weekly("good", 2, 9)));
    }
    auto text = tw::readTextFile(f.file).value();
    const auto good = text.find("\"pending\": [");
    ASSERT_NE(good, std::string::npos);
    text.insert(good + 12, R"({"identifier": 5}, )");
    ASSERT_TRUE(tw::writeFileAtomically(f.file, std::string_view(text)));
    EXPECT_EQ(f.make()->pendingRequests(), std::vector{weekly("good", 2, 9)});
}

TEST(DesktopNotification, PutsTheSubtitleAboveTheBody) {
    EXPECT_EQ(tw::makeDesktopNotification({.title = "T", .subtitle = "S", .body = "B"}, true),
              (tw::DesktopNotification{"T", "S\nB", true}));
    EXPECT_EQ(tw::makeDesktopNotification({.title = "T", .subtitle = "", .body = "B"}, false),
              (tw::DesktopNotification{"T", "B", false}));
    EXPECT_EQ(tw::makeDesktopNotification({.title = "T", .subtitle = "S"}, false), (tw::DesktopNotification{"T", "S", false}));
}

} // namespace
