#pragma once

#include "Platform/Desktop/UserNotificationCenter.h"
#include "Platform/Desktop/NotificationRequest.h"
#include "Platform/Foundation/Date.h"

#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The schedule file of the notification centre:
//
//   {"authorization": "authorized", "lastCheck": <ms since 1970>,
//    "pending": [{"identifier": "..", "added": <ms>,
//                 "content": {"title", "subtitle", "body", "badge", "categoryIdentifier", "sound", "userInfo"},
//                 "trigger": {"weekday", "hour", "minute", "repeats"}}]}
//
// A pending entry that does not read is dropped with a warning; the others
// still load. Only a file that is not a JSON object fails as a whole.
namespace tw::notification_coding {

struct PendingEntry {
    NotificationRequest request;
    Date added;
};

struct Schedule {
    NotificationAuthorizationStatus authorization = NotificationAuthorizationStatus::notDetermined;
    std::optional<Date> lastCheck;
    std::vector<PendingEntry> pending;
};

std::string encodeSchedule(const Schedule& schedule);
std::expected<Schedule, std::string> decodeSchedule(std::string_view text);

} // namespace tw::notification_coding
