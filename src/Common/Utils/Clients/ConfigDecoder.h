#pragma once

#include "Common/Utils/Clients/NotificationConfig.h"
#include "Platform/Foundation/JsonFwd.h"

#include <expected>
#include <string_view>

namespace tw::config_decoder {

// Strict, as the documents are written by us: every key is required and must
// hold its field's JSON type (null counts as missing); integers are 64-bit;
// unknown keys are ignored. The error names the path to the offending key
// ("pushNotifications: weeklySchedule: monday: missing key \"subtitle\"").
std::expected<NotificationConfig, JsonError> decodeNotificationConfig(std::string_view text);
std::expected<NotificationConfig, JsonError> notificationConfigFromJson(const Json& document);

} // namespace tw::config_decoder
