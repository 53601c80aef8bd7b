#include "Platform/Services/CloudMessaging.h"

namespace tw {

std::string_view description(CloudMessagingError error) {
    switch (error) {
    case CloudMessagingError::noServer: return "No messaging service is configured for this program";
    }
    return "Unknown messaging error";
}

CloudMessaging& CloudMessaging::shared() {
    static CloudMessaging instance;
    return instance;
}

void CloudMessaging::setDelegate(std::weak_ptr<CloudMessagingDelegate> delegate) {
    std::lock_guard lock(mutex_);
    delegate_ = std::move(delegate);
}

void CloudMessaging::setAPNSToken(Bytes token) {
    std::lock_guard lock(mutex_);
    apnsToken_ = std::move(token);
}

std::optional<Bytes> CloudMessaging::apnsToken() const {
    std::lock_guard lock(mutex_);
    return apnsToken_;
}

std::expected<std::string, CloudMessagingError> CloudMessaging::registrationToken() const {
    return std::unexpected(CloudMessagingError::noServer);
}

std::expected<Bytes, CloudMessagingError> CloudMessaging::registerForRemoteNotifications() {
    return std::unexpected(CloudMessagingError::noServer);
}

void CloudMessaging::appDidReceiveMessage(const Json& userInfo) {
    std::lock_guard lock(mutex_);
    received_.push_back(userInfo);
    if (received_.size() > receivedMessageLimit) received_.pop_front();
}

std::vector<Json> CloudMessaging::receivedMessages() const {
    std::lock_guard lock(mutex_);
    return {received_.begin(), received_.end()};
}

void CloudMessaging::setMessageHandler(MessageHandler handler) {
    std::lock_guard lock(mutex_);
    handler_ = std::move(handler);
}

bool CloudMessaging::deliver(const Json& payload) {
    MessageHandler handler;
    {
        std::lock_guard lock(mutex_);
        handler = handler_;
    }
    // Called unlocked: the handler reports the message back through appDidReceiveMessage.
    if (!handler) return false;
    handler(payload);
    return true;
}

} // namespace tw
