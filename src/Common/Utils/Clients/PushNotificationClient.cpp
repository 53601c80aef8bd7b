#include "Common/Utils/Clients/PushNotificationClient.h"

#include "Platform/Desktop/ScheduledNotificationCenter.h"

#include <utility>

namespace tw {

namespace {

std::string stringAt(const Json& object, std::string_view key) {
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

bool isSilent(const NotificationContent& content) {
    return content.title.empty() && content.subtitle.empty() && content.body.empty();
}

void route(const PushNotificationClient::Environment& environment, const Json& payload) {
    auto request = pushNotificationRequest(payload);
    if (!request) {
        environment.logger->warning("Push message ignored: " + request.error());
        return;
    }
    // A message with nothing to show is only reported, as a silent push is.
    if (isSilent(request->content)) {
        environment.messaging->appDidReceiveMessage(request->content.userInfo);
        return;
    }
    if (auto shown = environment.center->add(std::move(*request)); !shown)
        environment.logger->warning("Push message not shown: " + shown.error().message);
}

} // namespace

std::expected<NotificationRequest, std::string> pushNotificationRequest(const Json& payload) {
    if (!payload.is_object()) return std::unexpected(std::string("the payload is not a JSON object"));
    NotificationRequest request{.identifier = "push", .content = {}, .trigger = {}};
    if (auto id = stringAt(payload, "gcm.message_id"); !id.empty()) request.identifier = "push_" + id;
    auto& content = request.content;
    content.userInfo = payload;
    const auto aps = payload.find("aps");
    if (aps == payload.end() || !aps->is_object()) return request;
    if (const auto alert = aps->find("alert"); alert != aps->end()) {
        if (alert->is_string()) content.body = alert->get<std::string>();
        else if (alert->is_object()) {
            content.title = stringAt(*alert, "title");
            content.subtitle = stringAt(*alert, "subtitle");
            content.body = stringAt(*alert, "body");
        }
    }
    if (const auto badge = aps->find("badge"); badge != aps->end() && badge->is_number_integer())
        content.badge = badge->get<std::int64_t>();
    content.sound = aps->contains("sound");
    content.categoryIdentifier = stringAt(*aps, "category");
    return request;
}

PushNotificationClient PushNotificationClient::live() {
    return live({.center = ScheduledNotificationCenter::shared(), .messaging = &CloudMessaging::shared(),
                 .logger = &Logger::shared()});
}

PushNotificationClient PushNotificationClient::live(Environment environment) {
    const auto shared = std::make_shared<const Environment>(std::move(environment));
    return {
        .getPermission = [shared]() -> std::expected<bool, NotificationError> {
            const auto status = shared->center->authorizationStatus();
            if (status != NotificationAuthorizationStatus::notDetermined)
                return status == NotificationAuthorizationStatus::authorized;
            auto granted = shared->center->requestAuthorization({.badge = true, .sound = true, .alert = true});
            if (!granted || !*granted) return granted;
            // No service hands out device tokens here; the failure is said, not hidden.
            if (auto registered = shared->messaging->registerForRemoteNotifications(); !registered)
                shared->logger->warning("Failed to register for remote notifications: " +
                                        std::string(description(registered.error())));
            return true;
        },
        .setup = [shared](std::shared_ptr<UserNotificationCenterDelegate>) {
            shared->messaging->setMessageHandler([shared](const Json& payload) { route(*shared, payload); });
        },
        .updateDeviceToken = [shared](const Bytes& token) { shared->messaging->setAPNSToken(token); },
        .authorizationStatus = [shared] { return shared->center->authorizationStatus(); }};
}

} // namespace tw
