#include "Platform/Desktop/NetworkMonitor.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QNetworkInformation>

#include <functional>
#include <memory>
#include <vector>

namespace tw {

namespace {

NetworkPath pathOf(const QNetworkInformation& info) {
    using Reachability = QNetworkInformation::Reachability;
    const Reachability reachability = info.reachability();
    NetworkPath path;
    // Unknown is taken as connected: see makeDesktopNetworkPathSource.
    path.isSatisfied = reachability == Reachability::Online || reachability == Reachability::Unknown;
    path.isExpensive = info.supports(QNetworkInformation::Feature::Metered)
                           ? info.isMetered()
                           : info.transportMedium() == QNetworkInformation::TransportMedium::Cellular;
    return path;
}

class DesktopNetworkPathSource final : public NetworkPathSource {
public:
    DesktopNetworkPathSource() {
        if (QCoreApplication::instance() == nullptr) return;
        if (QNetworkInformation::loadDefaultBackend() ||
            QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability))
            info_ = QNetworkInformation::instance();
    }

    ~DesktopNetworkPathSource() override {
        for (const auto& connection : connections_) QObject::disconnect(connection);
    }

    NetworkPath currentPath() override { return info_ ? pathOf(*info_) : NetworkPath{true, false}; }

    void start(Handler handler) override {
        if (!info_) return;
        QNetworkInformation* info = info_;
        auto deliver = [info, handler = std::move(handler)] { handler(pathOf(*info)); };
        connections_ = {
            QObject::connect(info, &QNetworkInformation::reachabilityChanged, info, deliver),
            QObject::connect(info, &QNetworkInformation::isMeteredChanged, info, deliver),
            QObject::connect(info, &QNetworkInformation::transportMediumChanged, info, deliver),
        };
    }

private:
    QNetworkInformation* info_ = nullptr;
    std::vector<QMetaObject::Connection> connections_;
};

void postToMainThread(std::function<void()> task) {
    QCoreApplication* app = QCoreApplication::instance();
    // Without an application there is no event loop to wait for.
    if (app == nullptr) {
        task();
        return;
    }
    QMetaObject::invokeMethod(app, std::move(task), Qt::QueuedConnection);
}

} // namespace

std::unique_ptr<NetworkPathSource> makeDesktopNetworkPathSource() { return std::make_unique<DesktopNetworkPathSource>(); }

NetworkMonitor& NetworkMonitor::shared() {
    // Never destroyed: the process's monitor runs until exit.
    static auto* monitor =
        new NetworkMonitor(makeDesktopNetworkPathSource(), postToMainThread, NotificationCenter::defaultCenter());
    return *monitor;
}

} // namespace tw
