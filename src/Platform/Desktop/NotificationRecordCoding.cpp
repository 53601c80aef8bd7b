#include "Platform/Desktop/NotificationRecordCoding.h"

#include "Platform/Foundation/JsonReader.h"
#include "Platform/Foundation/JsonWriter.h"

#include <array>
#include <cstdio>

namespace tw {

namespace {

constexpr std::array statusNames{"notDetermined", "denied", "authorized", "provisional", "ephemeral"};

} // namespace

std::string_view name(NotificationAuthorizationStatus status) { return statusNames.at(static_cast<std::size_t>(status)); }

namespace notification_coding {

namespace {

template <class T>
using Result = json::Result<T>;

void putOptional(Json& object, const char* key, const std::optional<std::int64_t>& value) {
    if (value) object[key] = *value;
}

Json encode(const PendingEntry& entry) {
    const auto& content = entry.request.content;
    Json contentJson = {{"title", content.title},
                        {"subtitle", content.subtitle},
                        {"body", content.body},
                        {"categoryIdentifier", content.categoryIdentifier},
                        {"sound", content.sound},
                        {"userInfo", content.userInfo}};
    putOptional(contentJson, "badge", content.badge);
    Json out = {{"identifier", entry.request.identifier},
                {"added", json::fromDateMillisecondsSince1970(entry.added)},
                {"content", std::move(contentJson)}};
    if (const auto& trigger = entry.request.trigger) {
        Json triggerJson = {{"repeats", trigger->repeats}};
        putOptional(triggerJson, "weekday", trigger->dateMatching.weekday);
        putOptional(triggerJson, "hour", trigger->dateMatching.hour);
        putOptional(triggerJson, "minute", trigger->dateMatching.minute);
        out["trigger"] = std::move(triggerJson);
    }
    return out;
}

Result<NotificationContent> decodeContent(const Json& object) {
    NotificationContent content;
    auto title = json::readString(object, "title");
    auto subtitle = json::readString(object, "subtitle");
    auto body = json::readString(object, "body");
    auto badge = json::readOptionalInt64(object, "badge");
    auto category = json::readString(object, "categoryIdentifier");
    auto sound = json::readBool(object, "sound");
    for (const auto* failed : {title ? nullptr : &title.error(), subtitle ? nullptr : &subtitle.error(),
                               body ? nullptr : &body.error(), badge ? nullptr : &badge.error(),
                               category ? nullptr : &category.error(), sound ? nullptr : &sound.error()})
        if (failed) return std::unexpected(*failed);
    content.title = *title;
    content.subtitle = *subtitle;
    content.body = *body;
    content.badge = *badge;
    content.categoryIdentifier = *category;
    content.sound = *sound;
    if (object.contains("userInfo") && object["userInfo"].is_object()) content.userInfo = object["userInfo"];
    return content;
}

Result<CalendarTrigger> decodeTrigger(const Json& object) {
    auto repeats = json::readBool(object, "repeats");
    auto weekday = json::readOptionalInt64(object, "weekday");
    auto hour = json::readOptionalInt64(object, "hour");
    auto minute = json::readOptionalInt64(object, "minute");
    if (!repeats) return std::unexpected(repeats.error());
    if (!weekday) return std::unexpected(weekday.error());
    if (!hour) return std::unexpected(hour.error());
    if (!minute) return std::unexpected(minute.error());
    return CalendarTrigger{.dateMatching = {*weekday, *hour, *minute}, .repeats = *repeats};
}

Result<PendingEntry> decodeEntry(const Json& object) {
    auto identifier = json::readString(object, "identifier");
    if (!identifier) return std::unexpected(identifier.error());
    auto added = json::readDateMillisecondsSince1970(object, "added");
    if (!added) return std::unexpected(added.error());
    auto contentObject = json::member(object, "content");
    if (!contentObject) return std::unexpected(contentObject.error());
    auto content = decodeContent(**contentObject);
    if (!content) return std::unexpected(content.error());
    PendingEntry entry{.request = {.identifier = *identifier, .content = std::move(*content), .trigger = {}},
                       .added = *added};
    auto triggerObject = json::optionalMember(object, "trigger");
    if (!triggerObject) return std::unexpected(triggerObject.error());
    if (*triggerObject) {
        auto trigger = decodeTrigger(**triggerObject);
        if (!trigger) return std::unexpected(trigger.error());
        entry.request.trigger = *trigger;
    }
    return entry;
}

} // namespace

std::string encodeSchedule(const Schedule& schedule) {
    Json pending = Json::array();
    for (const auto& entry : schedule.pending) pending.push_back(encode(entry));
    Json out = {{"authorization", std::string(name(schedule.authorization))}};
    if (schedule.lastCheck) out["lastCheck"] = json::fromDateMillisecondsSince1970(*schedule.lastCheck);
    out["pending"] = std::move(pending);
    return json::writePretty(out);
}

std::expected<Schedule, std::string> decodeSchedule(std::string_view text) {
    auto parsed = json::parse(text);
    if (!parsed) return std::unexpected(parsed.error().message);
    if (!parsed->is_object()) return std::unexpected(std::string("the schedule is not a JSON object"));
    const Json& document = *parsed;
    Schedule schedule;
    if (auto status = json::readString(document, "authorization"))
        for (std::size_t i = 0; i < statusNames.size(); ++i)
            if (*status == statusNames[i]) schedule.authorization = static_cast<NotificationAuthorizationStatus>(i);
    if (auto last = json::readDateMillisecondsSince1970(document, "lastCheck")) schedule.lastCheck = *last;
    if (!document.contains("pending") || !document["pending"].is_array()) return schedule;
    for (const auto& element : document["pending"]) {
        auto entry = element.is_object() ? decodeEntry(element)
                                         : std::unexpected(JsonError::make(JsonErrorCode::notAnObject, "not an object"));
        if (entry) schedule.pending.push_back(std::move(*entry));
        else std::fprintf(stderr, "[tintwell] warning: notification entry dropped: %s\n", entry.error().message.c_str());
    }
    return schedule;
}

} // namespace notification_coding

} // namespace tw
