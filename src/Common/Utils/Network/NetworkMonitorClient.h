#pragma once

#include <functional>
#include <string_view>

namespace tw {

// Whether the machine is connected, and whether the connection is expensive;
// callable from any thread. The `networkMonitor` dependency: live the
// process's NetworkMonitor, in tests always connected and never expensive.
struct NetworkMonitorClient {
    std::function<bool()> isConnected;
    std::function<bool()> isExpensive;

    static NetworkMonitorClient live();
    static NetworkMonitorClient alwaysConnected();
};

struct NetworkMonitorClientKey {
    using Value = NetworkMonitorClient;
    static constexpr std::string_view name = "networkMonitor";
    static Value liveValue() { return NetworkMonitorClient::live(); }
    static Value testValue() { return NetworkMonitorClient::alwaysConnected(); }
    static Value previewValue() { return NetworkMonitorClient::live(); }
};

} // namespace tw
