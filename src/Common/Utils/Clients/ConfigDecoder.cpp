#include "Common/Utils/Clients/ConfigDecoder.h"

#include "Platform/Foundation/JsonReader.h"

#include <string>
#include <utility>

namespace tw::config_decoder {

namespace {

template <class T>
using Result = std::expected<T, JsonError>;

JsonError under(std::string_view key, JsonError error) {
    error.message = std::string(key) + (error.message.starts_with('[') ? "" : ": ") + error.message;
    return error;
}

// The value under key, read with `read`; errors carry the key in their path.
template <class Read>
auto field(const Json& object, std::string_view key, Read read) -> decltype(read(object)) {
    auto value = json::member(object, key);
    if (!value) return std::unexpected(value.error());
    auto out = read(**value);
    if (!out) return std::unexpected(under(key, out.error()));
    return out;
}

template <class T, class Decode>
Result<T> record(const Json& value, Decode decode) {
    if (!value.is_object()) return std::unexpected(JsonError::make(JsonErrorCode::notAnObject, "expected an object"));
    return decode(value);
}

#define TW_READ(var, expr)                                                                                             \
    auto var = (expr);                                                                                                 \
    if (!var) return std::unexpected(var.error())

Result<DaySchedule> day(const Json& value) {
    return record<DaySchedule>(value, [](const Json& o) -> Result<DaySchedule> {
        TW_READ(enabled, field(o, "enabled", json::asBool));
        TW_READ(time, field(o, "time", json::asString));
        TW_READ(title, field(o, "title", json::asString));
        TW_READ(subtitle, field(o, "subtitle", json::asString));
        TW_READ(badge, field(o, "badge", json::asInt64));
        return DaySchedule{*enabled, std::move(*time), std::move(*title), std::move(*subtitle), *badge};
    });
}

Result<WeeklySchedule> week(const Json& value) {
    return record<WeeklySchedule>(value, [](const Json& o) -> Result<WeeklySchedule> {
        TW_READ(monday, field(o, "monday", day));
        TW_READ(tuesday, field(o, "tuesday", day));
        TW_READ(wednesday, field(o, "wednesday", day));
        TW_READ(thursday, field(o, "thursday", day));
        TW_READ(friday, field(o, "friday", day));
        TW_READ(saturday, field(o, "saturday", day));
        TW_READ(sunday, field(o, "sunday", day));
        return WeeklySchedule{*monday, *tuesday, *wednesday, *thursday, *friday, *saturday, *sunday};
    });
}

Result<QuietHours> quietHours(const Json& value) {
    return record<QuietHours>(value, [](const Json& o) -> Result<QuietHours> {
        TW_READ(enabled, field(o, "enabled", json::asBool));
        TW_READ(start, field(o, "startTime", json::asInt64));
        TW_READ(end, field(o, "endTime", json::asInt64));
        return QuietHours{*enabled, *start, *end};
    });
}

Result<std::vector<std::string>> strings(const Json& value) { return json::asArrayOf<std::string>(value, json::asString); }

Result<NotificationAction> action(const Json& value) {
    return record<NotificationAction>(value, [](const Json& o) -> Result<NotificationAction> {
        TW_READ(identifier, field(o, "identifier", json::asString));
        TW_READ(title, field(o, "title", json::asString));
        TW_READ(options, field(o, "options", strings));
        return NotificationAction{std::move(*identifier), std::move(*title), std::move(*options)};
    });
}

Result<std::vector<NotificationAction>> actions(const Json& value) {
    return json::asArrayOf<NotificationAction>(value, action);
}

Result<NotificationCategory> category(const Json& value) {
    return record<NotificationCategory>(value, [](const Json& o) -> Result<NotificationCategory> {
        TW_READ(identifier, field(o, "identifier", json::asString));
        TW_READ(list, field(o, "actions", actions));
        return NotificationCategory{std::move(*identifier), std::move(*list)};
    });
}

Result<NotificationCategories> categories(const Json& value) {
    return record<NotificationCategories>(value, [](const Json& o) -> Result<NotificationCategories> {
        TW_READ(reminder, field(o, "reminder", category));
        return NotificationCategories{std::move(*reminder)};
    });
}

Result<NotificationSettings> settings(const Json& value) {
    return record<NotificationSettings>(value, [](const Json& o) -> Result<NotificationSettings> {
        TW_READ(timeZone, field(o, "timeZone", json::asString));
        TW_READ(customisation, field(o, "allowUserCustomization", json::asBool));
        TW_READ(quiet, field(o, "quietHours", quietHours));
        TW_READ(kinds, field(o, "categories", categories));
        return NotificationSettings{std::move(*timeZone), *customisation, *quiet, std::move(*kinds)};
    });
}

Result<PushNotificationSettings> pushNotifications(const Json& value) {
    return record<PushNotificationSettings>(value, [](const Json& o) -> Result<PushNotificationSettings> {
        TW_READ(enabled, field(o, "enabled", json::asBool));
        TW_READ(schedule, field(o, "weeklySchedule", week));
        TW_READ(shared, field(o, "settings", settings));
        return PushNotificationSettings{*enabled, std::move(*schedule), std::move(*shared)};
    });
}

#undef TW_READ

} // namespace

std::expected<NotificationConfig, JsonError> notificationConfigFromJson(const Json& document) {
    return record<NotificationConfig>(document, [](const Json& o) -> Result<NotificationConfig> {
        auto push = field(o, "pushNotifications", pushNotifications);
        if (!push) return std::unexpected(push.error());
        return NotificationConfig{std::move(*push)};
    });
}

std::expected<NotificationConfig, JsonError> decodeNotificationConfig(std::string_view text) {
    auto document = json::parse(text);
    if (!document) return std::unexpected(document.error());
    return notificationConfigFromJson(*document);
}

} // namespace tw::config_decoder
