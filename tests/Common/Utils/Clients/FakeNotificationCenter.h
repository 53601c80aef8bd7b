#pragma once

#include "Platform/Desktop/UserNotificationCenter.h"

#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace tw::test {

// Records every call; pending requests are a plain list.
class FakeNotificationCenter final : public UserNotificationCenter {
public:
    std::vector<NotificationRequest> pending;
    std::vector<std::vector<std::string>> removals;
    std::vector<NotificationRequest> added;
    std::optional<std::string> failAddingIdentifier;
    NotificationAuthorizationStatus status = NotificationAuthorizationStatus::notDetermined;
    std::expected<bool, NotificationError> promptAnswer = true;
    int prompts = 0;
    NotificationAuthorizationOptions askedFor;

    std::vector<NotificationRequest> pendingRequests() const override { return pending; }
    std::expected<void, NotificationError> add(NotificationRequest request) override {
        if (request.identifier == failAddingIdentifier)
            return std::unexpected(NotificationError{NotificationError::Code::storageFailed, "disk full"});
        added.push_back(request);
        std::erase_if(pending, [&](const auto& p) { return p.identifier == request.identifier; });
        pending.push_back(std::move(request));
        return {};
    }
    void removePendingRequests(const std::vector<std::string>& identifiers) override {
        removals.push_back(identifiers);
        std::erase_if(pending, [&](const auto& p) {
            return std::find(identifiers.begin(), identifiers.end(), p.identifier) != identifiers.end();
        });
    }
    std::expected<bool, NotificationError> requestAuthorization(NotificationAuthorizationOptions options) override {
        ++prompts;
        askedFor = options;
        if (promptAnswer)
            status = *promptAnswer ? NotificationAuthorizationStatus::authorized : NotificationAuthorizationStatus::denied;
        return promptAnswer;
    }
    NotificationAuthorizationStatus authorizationStatus() const override { return status; }
    void setDelegate(std::weak_ptr<UserNotificationCenterDelegate>) override {}
};

} // namespace tw::test
