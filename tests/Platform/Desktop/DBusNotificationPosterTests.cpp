#include "Platform/Desktop/NotificationPoster.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <string>

namespace {

TEST(DBusNotificationPoster, ABusThatCannotBeReachedIsADeliveryFailure) {
    const auto poster = tw::makeDBusNotificationPoster("unix:path=/nonexistent/tintwell-test-bus");
    const auto posted = poster->post({.summary = "T", .body = "B", .playSound = false});
    ASSERT_FALSE(posted.has_value());
    EXPECT_EQ(posted.error().code, tw::NotificationError::Code::deliveryFailed);
    EXPECT_FALSE(posted.error().message.empty());
}

// A private bus with no notification service: the call is made and refused.
TEST(DBusNotificationPoster, ABusWithoutANotificationServiceIsADeliveryFailure) {
    std::FILE* daemon = ::popen("dbus-daemon --session --fork --print-address=1 --print-pid=1 2>/dev/null", "r");
    if (!daemon) GTEST_SKIP() << "no dbus-daemon";
    char address[512] = {}, pid[32] = {};
    const bool started = std::fgets(address, sizeof address, daemon) && std::fgets(pid, sizeof pid, daemon);
    ::pclose(daemon);
    if (!started) GTEST_SKIP() << "dbus-daemon did not start";
    std::string busAddress(address);
    busAddress.erase(busAddress.find_last_not_of("\n") + 1);
    const auto posted = tw::makeDBusNotificationPoster(busAddress)->post({.summary = "T", .body = "B", .playSound = false});
    ::kill(std::stoi(pid), SIGTERM);
    ASSERT_FALSE(posted.has_value());
    EXPECT_NE(posted.error().message.find("org.freedesktop.Notifications"), std::string::npos) << posted.error().message;
}

} // namespace
