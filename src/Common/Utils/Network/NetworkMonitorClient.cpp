#include "Common/Utils/Network/NetworkMonitorClient.h"

#include "Platform/Desktop/NetworkMonitor.h"

namespace tw {

NetworkMonitorClient NetworkMonitorClient::live() {
    return {[] { return NetworkMonitor::shared().isConnected(); }, [] { return NetworkMonitor::shared().isExpensive(); }};
}

NetworkMonitorClient NetworkMonitorClient::alwaysConnected() {
    return {[] { return true; }, [] { return false; }};
}

} // namespace tw
