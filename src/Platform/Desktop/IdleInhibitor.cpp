#include "Platform/Desktop/IdleInhibitor.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusUnixFileDescriptor>
#include <QString>

#include <mutex>
#include <optional>
#include <utility>

#include <unistd.h>

namespace tw {

namespace {

constexpr int callTimeoutMilliseconds = 2000;
const QString appName = QStringLiteral("Tintwell");
const QString reason = QStringLiteral("Exporting");

QDBusConnection busAt(const std::string& address, QDBusConnection::BusType type, const char* name) {
    if (address.empty()) return type == QDBusConnection::SessionBus ? QDBusConnection::sessionBus() : QDBusConnection::systemBus();
    return QDBusConnection::connectToBus(QString::fromStdString(address),
                                         QString::fromLatin1(name) + QString::fromStdString(address));
}

QDBusMessage screenSaverCall(const char* method) {
    return QDBusMessage::createMethodCall("org.freedesktop.ScreenSaver", "/org/freedesktop/ScreenSaver",
                                          "org.freedesktop.ScreenSaver", method);
}

class DBusIdleInhibitor final : public IdleInhibitor {
public:
    DBusIdleInhibitor(std::function<void(const std::string&)> log, std::string session, std::string system)
        : log_(std::move(log)), sessionAddress_(std::move(session)), systemAddress_(std::move(system)) {}
    ~DBusIdleInhibitor() override { setInhibited(false); }

    void setInhibited(bool inhibited) override {
        const std::lock_guard lock(mutex_);
        if (inhibited == isHeld()) return;
        if (inhibited) acquire();
        else release();
    }

    bool isInhibited() const override {
        const std::lock_guard lock(mutex_);
        return isHeld();
    }

private:
    bool isHeld() const { return cookie_.has_value() || lockFile_ >= 0; }

    void acquire() {
        std::string why;
        QDBusConnection session = busAt(sessionAddress_, QDBusConnection::SessionBus, "tintwell-idle-session:");
        if (session.isConnected()) {
            QDBusMessage call = screenSaverCall("Inhibit");
            call << appName << reason;
            const QDBusReply<uint> reply = session.call(call, QDBus::Block, callTimeoutMilliseconds);
            if (reply.isValid()) {
                cookie_ = reply.value();
                return;
            }
            why = "the screen saver refused: " + reply.error().message().toStdString();
        } else {
            why = "no D-Bus session";
        }
        QDBusConnection system = busAt(systemAddress_, QDBusConnection::SystemBus, "tintwell-idle-system:");
        if (system.isConnected()) {
            QDBusMessage call = QDBusMessage::createMethodCall("org.freedesktop.login1", "/org/freedesktop/login1",
                                                               "org.freedesktop.login1.Manager", "Inhibit");
            call << QStringLiteral("idle") << appName << reason << QStringLiteral("block");
            const QDBusReply<QDBusUnixFileDescriptor> reply = system.call(call, QDBus::Block, callTimeoutMilliseconds);
            if (reply.isValid() && reply.value().isValid()) {
                // The lock lasts as long as a copy of its descriptor is open.
                lockFile_ = ::dup(reply.value().fileDescriptor());
                if (lockFile_ >= 0) return;
            }
            why += "; logind refused: " + (reply.isValid() ? std::string("no lock") : reply.error().message().toStdString());
        } else {
            why += "; no system bus";
        }
        if (log_) log_("Cannot keep the machine from going idle during the export (" + why + ")");
    }

    void release() {
        if (lockFile_ >= 0) {
            ::close(lockFile_);
            lockFile_ = -1;
        }
        if (!cookie_) return;
        QDBusConnection session = busAt(sessionAddress_, QDBusConnection::SessionBus, "tintwell-idle-session:");
        QDBusMessage call = screenSaverCall("UnInhibit");
        call << *cookie_;
        cookie_.reset();
        const QDBusReply<void> reply = session.call(call, QDBus::Block, callTimeoutMilliseconds);
        if (!reply.isValid() && log_) log_("Could not end the idle inhibition: " + reply.error().message().toStdString());
    }

    std::function<void(const std::string&)> log_;
    std::string sessionAddress_;
    std::string systemAddress_;
    mutable std::mutex mutex_;
    std::optional<uint> cookie_;
    int lockFile_ = -1;
};

} // namespace

std::shared_ptr<IdleInhibitor> IdleInhibitor::dbus(std::function<void(const std::string&)> log,
                                                   std::string sessionBusAddress, std::string systemBusAddress) {
    return std::make_shared<DBusIdleInhibitor>(std::move(log), std::move(sessionBusAddress), std::move(systemBusAddress));
}

} // namespace tw
