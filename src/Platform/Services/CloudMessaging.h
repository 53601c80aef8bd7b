#pragma once

#include "Platform/Foundation/FileIO.h"
#include "Platform/Foundation/Json.h"

#include <cstddef>
#include <deque>
#include <expected>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tw {

enum class CloudMessagingError {
    noServer, // this build talks to no messaging service
};

std::string_view description(CloudMessagingError error);

class CloudMessagingDelegate {
public:
    virtual ~CloudMessagingDelegate() = default;
    // A registration token arrived (or was revoked: no value).
    virtual void didReceiveRegistrationToken(const std::optional<std::string>& token) = 0;
};

// Cloud messaging with no server behind it. The program registers, hands over
// its device token and reports the messages it receives, exactly as it would
// with a service; the answers are honest: no registration token ever arrives,
// and registration for remote notifications fails with noServer.
//
// A payload can still be delivered by hand (deliver): it reaches the installed
// message handler as a push from the service would, so the routing of a
// received message runs and is tested on this machine too. Safe from any thread.
class CloudMessaging {
public:
    using MessageHandler = std::function<void(const Json& payload)>;

    static constexpr std::size_t receivedMessageLimit = 100;

    static CloudMessaging& shared();

    // The delegate is not owned; it must outlive its registration.
    void setDelegate(std::weak_ptr<CloudMessagingDelegate> delegate);
    void setAPNSToken(Bytes token);
    std::optional<Bytes> apnsToken() const;
    std::expected<std::string, CloudMessagingError> registrationToken() const;
    std::expected<Bytes, CloudMessagingError> registerForRemoteNotifications();

    // The report of a message the app has received (shown or not).
    void appDidReceiveMessage(const Json& userInfo);
    std::vector<Json> receivedMessages() const;

    void setMessageHandler(MessageHandler handler);
    // Hands a payload in the service's form to the message handler; false when
    // none is installed.
    bool deliver(const Json& payload);

private:
    mutable std::mutex mutex_;
    std::weak_ptr<CloudMessagingDelegate> delegate_;
    std::optional<Bytes> apnsToken_;
    std::deque<Json> received_;
    MessageHandler handler_;
};

} // namespace tw
