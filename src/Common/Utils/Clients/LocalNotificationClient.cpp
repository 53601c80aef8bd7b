#include "Common/Utils/Clients/LocalNotificationClient.h"

#include "Common/Utils/Clients/DocumentText.h"
#include "Platform/Desktop/ScheduledNotificationCenter.h"

#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace tw {

namespace {

// The weekday a pending request is the reminder of, if it is one.
std::optional<std::int64_t> reminderWeekday(std::string_view identifier) {
    const auto pieces = nonEmptyPieces(identifier, '_');
    if (pieces.size() != 3 || pieces[0] != "daily" || pieces[1] != "notification") return std::nullopt;
    const auto weekday = parseWholeNumber(pieces[2]);
    if (!weekday || *weekday < 1 || *weekday > 7) return std::nullopt;
    return weekday;
}

// Another spelling of the same weekday ("daily_notification_03") never comes
// from this client; the request under the exact identifier wins over it.
std::map<std::int64_t, NotificationRequest> remindersByWeekday(const std::vector<NotificationRequest>& pending) {
    std::map<std::int64_t, NotificationRequest> byWeekday;
    for (const auto& request : pending) {
        const auto weekday = reminderWeekday(request.identifier);
        if (!weekday) continue;
        const bool exact = request.identifier == LocalNotificationClient::identifier(*weekday);
        if (exact || !byWeekday.contains(*weekday)) byWeekday[*weekday] = request;
    }
    return byWeekday;
}

bool unchanged(const NotificationRequest& existing, const DaySchedule& day, const DateComponents& time) {
    std::int64_t hour = -1, minute = -1;
    if (existing.trigger) {
        hour = existing.trigger->dateMatching.hour.value_or(-1);
        minute = existing.trigger->dateMatching.minute.value_or(-1);
    }
    return existing.content.title == day.title && existing.content.subtitle == day.subtitle && hour == *time.hour &&
           minute == *time.minute;
}

NotificationRequest reminder(std::int64_t weekday, const DaySchedule& day, const DateComponents& time,
                             const NotificationSettings& settings) {
    NotificationContent content{.title = day.title,
                                .subtitle = day.subtitle,
                                .body = {},
                                .badge = day.badge,
                                .categoryIdentifier = settings.categories.reminder.identifier,
                                .sound = false,
                                .userInfo = Json::object()};
    CalendarTrigger trigger{.dateMatching = {.weekday = weekday, .hour = time.hour, .minute = time.minute},
                            .repeats = true};
    return {LocalNotificationClient::identifier(weekday), std::move(content), std::move(trigger)};
}

std::string printed(const std::set<std::int64_t>& weekdays) {
    std::string out = "[";
    for (const auto weekday : weekdays) out += (out.size() > 1 ? ", " : "") + std::to_string(weekday);
    return out + "]";
}

struct Scheduler {
    std::shared_ptr<UserNotificationCenter> center;
    Logger* logger;

    std::expected<void, NotificationError> schedule(const NotificationConfig& config) const {
        const auto& push = config.pushNotifications;
        const auto pending = remindersByWeekday(center->pendingRequests());
        std::set<std::int64_t> disabled{1, 2, 3, 4, 5, 6, 7};
        for (const auto& [weekday, day] : push.weeklySchedule.enabledDays()) {
            disabled.erase(weekday);
            if (auto added = scheduleDay(weekday, day, push.settings, pending); !added) return added;
        }
        if (disabled.empty()) return {};
        std::vector<std::string> identifiers;
        for (const auto weekday : disabled) identifiers.push_back(LocalNotificationClient::identifier(weekday));
        center->removePendingRequests(identifiers);
        logger->info("Cancelled notifications for disabled days: " + printed(disabled));
        return {};
    }

    std::expected<void, NotificationError> scheduleDay(std::int64_t weekday, const DaySchedule& day,
                                                       const NotificationSettings& settings,
                                                       const std::map<std::int64_t, NotificationRequest>& pending) const {
        const auto number = std::to_string(weekday);
        const auto identifier = LocalNotificationClient::identifier(weekday);
        const DateComponents time = day.timeComponents();
        if (settings.quietHours.enabled && settings.quietHours.isQuiet(*time.hour)) {
            logger->info("Skipping notification for weekday " + number + " due to quiet hours");
            return {};
        }
        if (auto existing = pending.find(weekday); existing != pending.end()) {
            if (unchanged(existing->second, day, time)) {
                logger->info("Notification for weekday " + number + " unchanged, keeping existing");
                return {};
            }
            logger->info("Notification for weekday " + number + " changed, cancelling existing");
            center->removePendingRequests({identifier});
        }
        if (auto added = center->add(reminder(weekday, day, time, settings)); !added) return added;
        logger->info("Scheduled notification for weekday " + number + " at " + day.time);
        return {};
    }
};

} // namespace

std::string LocalNotificationClient::identifier(std::int64_t weekday) {
    return std::string(identifierPrefix) + std::to_string(weekday);
}

LocalNotificationClient LocalNotificationClient::live() {
    return live(ScheduledNotificationCenter::shared(), Logger::shared());
}

LocalNotificationClient LocalNotificationClient::live(std::shared_ptr<UserNotificationCenter> center, Logger& logger) {
    const Scheduler scheduler{std::move(center), &logger};
    return {
        .scheduleNotifications = [scheduler](const NotificationConfig& config) { return scheduler.schedule(config); },
        .cancelNotifications = [scheduler]() -> std::expected<void, NotificationError> {
            std::vector<std::string> identifiers;
            for (std::int64_t weekday = 1; weekday <= 7; ++weekday) identifiers.push_back(identifier(weekday));
            scheduler.center->removePendingRequests(identifiers);
            scheduler.logger->info("Cancelled all daily notifications");
            return {};
        },
        .requestPermission = [scheduler]() -> std::expected<bool, NotificationError> {
            auto granted = scheduler.center->requestAuthorization({.badge = true, .sound = false, .alert = true});
            if (!granted) {
                scheduler.logger->error("Failed to request notification permission: " + granted.error().message);
                return granted;
            }
            scheduler.logger->info(std::string("Notification permission granted: ") + (*granted ? "true" : "false"));
            return granted;
        }};
}

} // namespace tw
