#include "Platform/Desktop/NotificationPoster.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace tw {

namespace {

constexpr int callTimeoutMilliseconds = 2000;

QString text(const std::string& value) { return QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size())); }

QDBusMessage serviceCall(const char* method) {
    return QDBusMessage::createMethodCall("org.freedesktop.Notifications", "/org/freedesktop/Notifications",
                                          "org.freedesktop.Notifications", method);
}

// A server that reads body markup would otherwise take "<" or "&" in a
// remotely configured text for markup.
bool serverReadsBodyMarkup(QDBusConnection& bus) {
    const QDBusReply<QStringList> reply = bus.call(serviceCall("GetCapabilities"), QDBus::Block, callTimeoutMilliseconds);
    return reply.isValid() && reply.value().contains(QStringLiteral("body-markup"));
}

class DBusNotificationPoster final : public NotificationPoster {
public:
    explicit DBusNotificationPoster(std::string busAddress) : busAddress_(std::move(busAddress)) {}

    std::expected<void, NotificationError> post(const DesktopNotification& notification) override {
        QDBusConnection bus = busAddress_.empty()
                                  ? QDBusConnection::sessionBus()
                                  : QDBusConnection::connectToBus(text(busAddress_), "tintwell-notifications:" + text(busAddress_));
        if (!bus.isConnected()) return failure("No D-Bus connection: " + bus.lastError().message().toStdString());
        const QString body = serverReadsBodyMarkup(bus) ? text(notification.body).toHtmlEscaped() : text(notification.body);
        QDBusMessage call = serviceCall("Notify");
        QVariantMap hints;
        hints.insert("suppress-sound", !notification.playSound);
        hints.insert("desktop-entry", QStringLiteral("tintwell"));
        call << QStringLiteral("Tintwell") << 0u << QStringLiteral("tintwell") << text(notification.summary) << body << QStringList() << hints << -1;
        const QDBusReply<uint> reply = bus.call(call, QDBus::Block, callTimeoutMilliseconds);
        if (!reply.isValid()) return failure(reply.error().message().toStdString());
        return {};
    }

private:
    std::string busAddress_;

    static std::unexpected<NotificationError> failure(std::string message) {
        return std::unexpected(NotificationError{NotificationError::Code::deliveryFailed, std::move(message)});
    }
};

} // namespace

DesktopNotification makeDesktopNotification(const NotificationContent& content, bool playSound) {
    std::string body = content.subtitle;
    if (!body.empty() && !content.body.empty()) body += '\n';
    body += content.body;
    return {.summary = content.title, .body = std::move(body), .playSound = playSound};
}

std::shared_ptr<NotificationPoster> makeDBusNotificationPoster(std::string busAddress) {
    return std::make_shared<DBusNotificationPoster>(std::move(busAddress));
}

} // namespace tw
