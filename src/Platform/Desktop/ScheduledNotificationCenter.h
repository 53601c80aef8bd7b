#pragma once

#include "Platform/Desktop/NotificationCalendar.h"
#include "Platform/Desktop/UserNotificationCenter.h"
#include "Platform/Desktop/NotificationPoster.h"
#include "Platform/Foundation/AppPaths.h"
#include "Platform/Foundation/Date.h"

#include <chrono>
#include <expected>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace tw {

// The notification centre of a desktop program: the desktop shows a
// notification only when told to, so the schedule is ours. Pending requests
// and the user's answer to the permission question live in one JSON file
// (<Application Support>/Notifications/pending-notifications.json, replaced
// atomically on every change); while the program runs, deliverDue() is called
// on a timer and posts what came due since the previous call.
//
// An occurrence that passed while the program was not running (or the machine
// slept) longer ago than the late-delivery limit is skipped rather than shown
// late; a repeating request then waits for its next occurrence.
class ScheduledNotificationCenter final : public UserNotificationCenter {
public:
    using AuthorizationPrompt = std::function<std::expected<bool, NotificationError>(NotificationAuthorizationOptions)>;

    struct Options {
        std::filesystem::path file; // memory only when empty
        NotificationCalendar calendar = NotificationCalendar::current();
        std::shared_ptr<NotificationPoster> poster;
        std::function<Date()> now = Date::now;
        std::chrono::seconds lateDeliveryLimit{15 * 60};
    };

    struct Delivery {
        std::vector<std::string> delivered; // shown, or handed to the delegate, in due order
        std::vector<std::string> missed;    // came due too long ago
    };

    explicit ScheduledNotificationCenter(Options options);

    static std::filesystem::path scheduleFile(const AppPaths& paths);
    // Over AppPaths::shared(), the machine's calendar and the desktop's service.
    static std::shared_ptr<ScheduledNotificationCenter> shared();

    // How the user is asked; without one, an undecided request fails with promptUnavailable.
    void setAuthorizationPrompt(AuthorizationPrompt prompt);

    std::vector<NotificationRequest> pendingRequests() const override;
    std::expected<void, NotificationError> add(NotificationRequest request) override;
    void removePendingRequests(const std::vector<std::string>& identifiers) override;
    std::expected<bool, NotificationError> requestAuthorization(NotificationAuthorizationOptions options) override;
    NotificationAuthorizationStatus authorizationStatus() const override;
    void setDelegate(std::weak_ptr<UserNotificationCenterDelegate> delegate) override;

    Delivery deliverDue();
    // Delivers at once: asks the delegate how to present it and posts it when
    // the user allows notifications. False when nothing was shown.
    bool present(const NotificationRequest& request);
    std::optional<Date> nextFireDate(const std::string& identifier) const;

private:
    struct Pending {
        NotificationRequest request;
        Date added;
    };

    void load();
    std::expected<void, NotificationError> saveLocked() const;
    std::optional<Date> nextFireDateLocked(const Pending& pending) const;

    Options options_;
    mutable std::mutex mutex_;
    std::vector<Pending> pending_;
    NotificationAuthorizationStatus authorization_ = NotificationAuthorizationStatus::notDetermined;
    std::optional<Date> lastCheck_;
    std::weak_ptr<UserNotificationCenterDelegate> delegate_;
    AuthorizationPrompt prompt_;
};

} // namespace tw
