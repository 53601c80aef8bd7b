#include "Platform/Desktop/IdleInhibitor.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <future>
#include <string>
#include <vector>

namespace {

using Strings = std::vector<std::string>;

// The buses need an application while a test runs; none is left behind for
// the tests that check what happens without one.
struct ScopedApplication {
    int argc = 1;
    char name[32] = "tests_platform_desktop";
    char* argv[2] = {name, nullptr};
    QCoreApplication app{argc, argv};
};

// A private session bus for one test, ended with it.
class PrivateBus {
public:
    PrivateBus() {
        std::FILE* daemon = ::popen("dbus-daemon --session --fork --print-address=1 --print-pid=1 2>/dev/null", "r");
        if (!daemon) return;
        char address[512] = {}, pid[32] = {};
        const bool started = std::fgets(address, sizeof address, daemon) && std::fgets(pid, sizeof pid, daemon);
        ::pclose(daemon);
        if (!started) return;
        address_ = address;
        address_.erase(address_.find_last_not_of('\n') + 1);
        pid_ = std::stoi(pid);
    }
    ~PrivateBus() {
        if (pid_ > 0) ::kill(pid_, SIGTERM);
    }
    bool started() const { return pid_ > 0; }
    const std::string& address() const { return address_; }

private:
    std::string address_;
    int pid_ = 0;
};

// The session's screen saver, answering Inhibit with cookies 7, 8, … and recording each call.
class FakeScreenSaver final : public QDBusVirtualObject {
public:
    Strings calls;

    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        if (message.interface() != QLatin1String("org.freedesktop.ScreenSaver")) return false;
        const auto args = message.arguments();
        if (message.member() == QLatin1String("Inhibit") && args.size() == 2) {
            calls.push_back("Inhibit " + args[0].toString().toStdString() + " / " + args[1].toString().toStdString());
            connection.send(message.createReply(QVariant::fromValue(uint(next_++))));
            return true;
        }
        if (message.member() == QLatin1String("UnInhibit") && args.size() == 1) {
            calls.push_back("UnInhibit " + std::to_string(args[0].toUInt()));
            connection.send(message.createReply());
            return true;
        }
        return false;
    }

private:
    uint next_ = 7;
};

// The blocking calls run off this thread, which answers them as the service.
void run(const std::function<void()>& work) {
    auto done = std::async(std::launch::async, work);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (done.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready &&
           std::chrono::steady_clock::now() < deadline)
        QCoreApplication::processEvents();
    done.get();
}

TEST(IdleInhibitor, WithoutABusItDoesNothingAndSaysSoInOneLogLine) {
    ScopedApplication application;
    Strings log;
    const auto inhibitor = tw::IdleInhibitor::dbus([&](const std::string& line) { log.push_back(line); },
                                                   "unix:path=/nonexistent/tintwell-session",
                                                   "unix:path=/nonexistent/tintwell-system");
    inhibitor->setInhibited(true);
    EXPECT_FALSE(inhibitor->isInhibited());
    inhibitor->setInhibited(false);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("no D-Bus session"), std::string::npos) << log[0];
}

TEST(IdleInhibitor, HoldsOneScreenSaverInhibitionUntilReleased) {
    ScopedApplication application;
    PrivateBus bus;
    if (!bus.started()) GTEST_SKIP() << "no dbus-daemon";
    QDBusConnection service = QDBusConnection::connectToBus(QString::fromStdString(bus.address()), "fake-screensaver");
    ASSERT_TRUE(service.isConnected());
    FakeScreenSaver saver;
    ASSERT_TRUE(service.registerService(QStringLiteral("org.freedesktop.ScreenSaver")));
    ASSERT_TRUE(service.registerVirtualObject(QStringLiteral("/org/freedesktop/ScreenSaver"), &saver));

    Strings log;
    // logind is looked for on the same bus, where there is none: only the screen saver can answer.
    const auto inhibitor = tw::IdleInhibitor::dbus([&](const std::string& line) { log.push_back(line); },
                                                   bus.address(), bus.address());
    run([&] {
        inhibitor->setInhibited(true);
        inhibitor->setInhibited(true);
    });
    EXPECT_TRUE(inhibitor->isInhibited());
    run([&] { inhibitor->setInhibited(false); });
    EXPECT_FALSE(inhibitor->isInhibited());
    run([&] { inhibitor->setInhibited(true); });
    EXPECT_EQ(saver.calls, (Strings{"Inhibit Tintwell / Exporting", "UnInhibit 7", "Inhibit Tintwell / Exporting"}));
    EXPECT_TRUE(log.empty());
    // A second hold has a cookie of its own, and that is the one released.
    run([&] { inhibitor->setInhibited(false); });
    EXPECT_EQ(saver.calls.back(), "UnInhibit 8");
    service.unregisterObject(QStringLiteral("/org/freedesktop/ScreenSaver"));
    QDBusConnection::disconnectFromBus("fake-screensaver");
}

TEST(IdleInhibitor, ABusWithNeitherServiceIsLoggedWithBothRefusals) {
    ScopedApplication application;
    PrivateBus bus;
    if (!bus.started()) GTEST_SKIP() << "no dbus-daemon";
    Strings log;
    const auto inhibitor = tw::IdleInhibitor::dbus([&](const std::string& line) { log.push_back(line); },
                                                   bus.address(), bus.address());
    run([&] { inhibitor->setInhibited(true); });
    EXPECT_FALSE(inhibitor->isInhibited());
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("screen saver refused"), std::string::npos) << log[0];
    EXPECT_NE(log[0].find("logind refused"), std::string::npos) << log[0];
}

} // namespace
