#pragma once

#include "Common/Utils/Clients/ConfigDecoder.h"
#include "Common/Utils/Clients/NotificationConfig.h"
#include "Platform/Foundation/Json.h"

#include <gtest/gtest.h>

#include <string>

namespace tw::test {

// A complete notification document: every day enabled at 09:00 unless changed,
// no quiet hours, category "daily_reminder".
inline Json notificationDocument() {
    auto day = [](const char* title) {
        return Json{{"enabled", true}, {"time", "09:00"}, {"title", title}, {"subtitle", "sub"}, {"badge", 1}};
    };
    Json week = Json::object();
    for (const char* name : {"monday", "tuesday", "wednesday", "thursday", "friday", "saturday", "sunday"})
        week[name] = day(name);
    return Json{{"pushNotifications",
                 {{"enabled", true},
                  {"weeklySchedule", week},
                  {"settings",
                   {{"timeZone", "Europe/Berlin"},
                    {"allowUserCustomization", false},
                    {"quietHours", {{"enabled", false}, {"startTime", 22}, {"endTime", 7}}},
                    {"categories",
                     {{"reminder",
                       {{"identifier", "daily_reminder"},
                        {"actions", Json::array({{{"identifier", "open"}, {"title", "Open"}, {"options", {"foreground"}}}})}}}}}}}}}};
}

inline NotificationConfig decoded(const Json& document) {
    auto config = config_decoder::decodeNotificationConfig(document.dump());
    EXPECT_TRUE(config.has_value()) << (config ? "" : config.error().message);
    return config.value_or(NotificationConfig{});
}

inline Json& dayOf(Json& document, const std::string& day) {
    return document["pushNotifications"]["weeklySchedule"][day];
}

} // namespace tw::test
