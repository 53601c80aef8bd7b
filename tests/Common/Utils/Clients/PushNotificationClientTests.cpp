#include "Common/Utils/Clients/FakeNotificationCenter.h"

#include "Common/Utils/Clients/PNDelegateHandler.h"
#include "Common/Utils/Clients/PushNotificationClient.h"
#include "Platform/Desktop/ScheduledNotificationCenter.h"

#include <gtest/gtest.h>

using tw::Json;
using Status = tw::NotificationAuthorizationStatus;

namespace {

class RecordingPoster final : public tw::NotificationPoster {
public:
    std::vector<tw::DesktopNotification> posted;
    std::expected<void, tw::NotificationError> post(const tw::DesktopNotification& n) override {
        posted.push_back(n);
        return {};
    }
};

tw::Logger quietLogger() { return tw::Logger(tw::Logger::Options{.minimumLevel = tw::LogLevel::error, .toStandardError = false, .file = {}}); }

TEST(PushNotificationClient, GetPermissionAsksOnlyWhileUndecided) {
    struct Case {
        Status status;
        std::expected<bool, tw::NotificationError> answer;
        bool granted;
        int prompts;
    };
    const Case cases[] = {
        {Status::authorized, true, true, 0},   {Status::denied, true, false, 0},
        {Status::provisional, true, false, 0}, {Status::ephemeral, true, false, 0},
        {Status::notDetermined, true, true, 1}, {Status::notDetermined, false, false, 1},
    };
    for (const auto& c : cases) {
        auto center = std::make_shared<tw::test::FakeNotificationCenter>();
        center->status = c.status;
        center->promptAnswer = c.answer;
        tw::CloudMessaging messaging;
        tw::Logger logger(tw::Logger::Options{.minimumLevel = tw::LogLevel::debug, .toStandardError = false, .file = {}});
        std::vector<std::string> lines;
        logger.setObserver([&](tw::LogLevel, std::string_view line) { lines.emplace_back(line); });
        const auto client = tw::PushNotificationClient::live({.center = center, .messaging = &messaging, .logger = &logger});
        EXPECT_EQ(client.getPermission(), c.granted) << name(c.status);
        EXPECT_EQ(center->prompts, c.prompts) << name(c.status);
        if (c.prompts == 1) {
            EXPECT_TRUE(center->askedFor.alert && center->askedFor.badge && center->askedFor.sound);
        }
        // Only a fresh grant registers; with no service that is said, not hidden.
        const bool registered = !lines.empty();
        EXPECT_EQ(registered, c.prompts == 1 && c.granted) << name(c.status);
        if (registered) {
            EXPECT_EQ(lines[0], "Failed to register for remote notifications: No messaging service is configured for this program");
        }
    }
    auto failing = std::make_shared<tw::test::FakeNotificationCenter>();
    failing->promptAnswer = std::unexpected(tw::NotificationError{tw::NotificationError::Code::promptUnavailable, "no window"});
    tw::CloudMessaging messaging;
    auto logger = quietLogger();
    const auto client = tw::PushNotificationClient::live({.center = failing, .messaging = &messaging, .logger = &logger});
    EXPECT_FALSE(client.getPermission().has_value());
}

TEST(PushNotificationClient, HandsTheDeviceTokenToMessagingWhichReportsNoRegistrationToken) {
    tw::CloudMessaging messaging;
    auto logger = quietLogger();
    const auto client = tw::PushNotificationClient::live(
        {.center = std::make_shared<tw::test::FakeNotificationCenter>(), .messaging = &messaging, .logger = &logger});
    client.updateDeviceToken({0xde, 0xad});
    EXPECT_EQ(messaging.apnsToken(), (tw::Bytes{0xde, 0xad}));
    EXPECT_EQ(messaging.registrationToken(), std::unexpected(tw::CloudMessagingError::noServer));
    EXPECT_FALSE(messaging.deliver(Json::object())) << "nothing routes payloads before setup";
}

TEST(PushNotificationClient, ADeliveredPayloadIsShownAndReportedLikeAPush) {
    auto poster = std::make_shared<RecordingPoster>();
    auto center = std::make_shared<tw::ScheduledNotificationCenter>(tw::ScheduledNotificationCenter::Options{.poster = poster});
    center->setAuthorizationPrompt([](auto) { return std::expected<bool, tw::NotificationError>(true); });
    ASSERT_TRUE(center->requestAuthorization({}));
    tw::CloudMessaging messaging;
    auto handler = std::make_shared<tw::PNDelegateHandler>(messaging);
    messaging.setDelegate(handler);
    center->setDelegate(handler);
    auto logger = quietLogger();
    const auto client = tw::PushNotificationClient::live({.center = center, .messaging = &messaging, .logger = &logger});
    client.setup(handler);

    const Json payload = {{"aps", {{"alert", {{"title", "New looks"}, {"subtitle", "Film"}, {"body", "Try them"}}}, {"sound", "default"}}},
                          {"gcm.message_id", "1"},
                          {"campaign", "winter"}};
    ASSERT_TRUE(messaging.deliver(payload));
    ASSERT_EQ(poster->posted.size(), 1u);
    EXPECT_EQ(poster->posted[0], (tw::DesktopNotification{"New looks", "Film\nTry them", true}));
    ASSERT_EQ(messaging.receivedMessages().size(), 1u);
    EXPECT_EQ(messaging.receivedMessages()[0], payload);
    EXPECT_TRUE(center->pendingRequests().empty());

    // A message with nothing to show is reported only.
    const Json silent = {{"aps", {{"content-available", 1}}}, {"sync", true}};
    ASSERT_TRUE(messaging.deliver(silent));
    EXPECT_EQ(poster->posted.size(), 1u);
    EXPECT_EQ(messaging.receivedMessages().back(), silent);
    // Not an object: ignored.
    ASSERT_TRUE(messaging.deliver(Json::array()));
    EXPECT_EQ(messaging.receivedMessages().size(), 2u);
}

TEST(PushNotificationRequest, ReadsTheServiceFormLeniently) {
    struct Case {
        Json payload;
        tw::NotificationContent expected;
    };
    const Case cases[] = {
        {{{"aps", {{"alert", "Hello"}}}}, {.body = "Hello"}},
        {{{"aps", {{"alert", {{"title", 3}, {"body", "B"}}}, {"badge", 2}, {"category", "news"}}}},
         {.body = "B", .badge = 2, .categoryIdentifier = "news"}},
        {{{"aps", {{"badge", "2"}, {"sound", "x"}}}}, {.sound = true}},
        {{{"aps", "not an object"}}, {}},
    };
    for (const auto& c : cases) {
        auto request = tw::pushNotificationRequest(c.payload);
        ASSERT_TRUE(request.has_value()) << c.payload.dump();
        auto expected = c.expected;
        expected.userInfo = c.payload;
        EXPECT_EQ(request->content, expected) << c.payload.dump();
        EXPECT_FALSE(request->trigger.has_value());
    }
    EXPECT_FALSE(tw::pushNotificationRequest(Json("text")).has_value());
}

TEST(PNDelegateHandler, PresentsAsBannerWithSoundAndBadgeAndReportsTheUserInfo) {
    tw::CloudMessaging messaging;
    tw::PNDelegateHandler handler(messaging);
    tw::NotificationRequest reminder{"daily_notification_2", {.title = "T", .userInfo = {{"k", 1}}}, std::nullopt};
    EXPECT_EQ(handler.willPresent(reminder),
              (tw::NotificationPresentationOptions{.banner = true, .sound = true, .badge = true, .list = false}));
    EXPECT_EQ(messaging.receivedMessages(), std::vector<Json>{Json({{"k", 1}})});
    handler.didReceive({reminder, "default"});
    EXPECT_EQ(messaging.receivedMessages().size(), 1u) << "opening a notification changes nothing";
}

} // namespace
