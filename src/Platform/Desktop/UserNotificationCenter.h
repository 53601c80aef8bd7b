#pragma once

#include "Platform/Desktop/NotificationRequest.h"

#include <expected>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tw {

enum class NotificationAuthorizationStatus { notDetermined, denied, authorized, provisional, ephemeral };

std::string_view name(NotificationAuthorizationStatus status);

struct NotificationAuthorizationOptions {
    bool badge = false;
    bool sound = false;
    bool alert = false;
};

// How a notification delivered while the program runs is presented.
struct NotificationPresentationOptions {
    bool banner = false;
    bool sound = false;
    bool badge = false;
    bool list = false;

    friend bool operator==(const NotificationPresentationOptions&, const NotificationPresentationOptions&) = default;
};

struct NotificationError {
    enum class Code {
        storageFailed,     // the schedule could not be written
        promptUnavailable, // the user could not be asked (no interface to ask with)
        deliveryFailed,    // the desktop's notification service refused or is absent
    };
    Code code = Code::storageFailed;
    std::string message;
};

struct NotificationResponse {
    NotificationRequest request;
    std::string actionIdentifier; // "default" when the notification itself was opened
};

// Answers for the program when a notification arrives while it runs and when
// the user opens one.
class UserNotificationCenterDelegate {
public:
    virtual ~UserNotificationCenterDelegate() = default;
    virtual NotificationPresentationOptions willPresent(const NotificationRequest& notification) = 0;
    virtual void didReceive(const NotificationResponse& response) = 0;
};

// The program's pending user notifications and the user's permission to show
// them. Safe to call from any thread.
class UserNotificationCenter {
public:
    virtual ~UserNotificationCenter() = default;

    virtual std::vector<NotificationRequest> pendingRequests() const = 0;
    // Replaces a pending request of the same identifier; a request without a
    // trigger is delivered at once instead of being kept.
    virtual std::expected<void, NotificationError> add(NotificationRequest request) = 0;
    virtual void removePendingRequests(const std::vector<std::string>& identifiers) = 0;
    // Asks the user only while undecided; afterwards answers with the stored choice.
    virtual std::expected<bool, NotificationError> requestAuthorization(NotificationAuthorizationOptions options) = 0;
    virtual NotificationAuthorizationStatus authorizationStatus() const = 0;
    // Not owned: the delegate's owner keeps it alive.
    virtual void setDelegate(std::weak_ptr<UserNotificationCenterDelegate> delegate) = 0;
};

} // namespace tw
