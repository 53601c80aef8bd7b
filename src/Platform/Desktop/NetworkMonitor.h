#pragma once

#include "Platform/Desktop/NotificationCenter.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string_view>

namespace tw {

// Posted on the main thread when the connection comes back after being lost.
inline constexpr std::string_view internetConnectionRestoredNotification = "internetConnectionRestored";

// What the system reports about the route to the network.
struct NetworkPath {
    bool isSatisfied = false; // usable for reaching the internet
    bool isExpensive = false; // metered, or over a cellular link

    friend bool operator==(const NetworkPath&, const NetworkPath&) = default;
};

// Where paths come from: the desktop's network information live, a script in tests.
class NetworkPathSource {
public:
    using Handler = std::function<void(NetworkPath)>;
    virtual ~NetworkPathSource() = default;
    virtual NetworkPath currentPath() = 0;
    // Starts delivering every new path to the handler, on a thread of the source's choosing.
    virtual void start(Handler handler) = 0;
};

// Keeps whether the machine is connected and whether the connection is
// expensive, and posts internetConnectionRestoredNotification, through the main
// queue, on each change from disconnected to connected. Reads and updates are
// serialised by a lock, so the flags can be read from any thread (the update
// handler included).
class NetworkMonitor {
public:
    // Runs a task later on the main thread.
    using MainQueue = std::function<void(std::function<void()>)>;

    NetworkMonitor(std::unique_ptr<NetworkPathSource> source, MainQueue mainQueue, NotificationCenter& center);
    NetworkMonitor(const NetworkMonitor&) = delete;
    NetworkMonitor& operator=(const NetworkMonitor&) = delete;

    // Over the desktop's network information (Qt, the NetworkManager backend),
    // posting to the default centre through the application's event loop.
    // Made on first use and never destroyed; make the first use on the main
    // thread, after the application object exists, so updates are delivered.
    static NetworkMonitor& shared();

    bool isConnected() const;
    bool isExpensive() const;

private:
    struct Flags {
        std::mutex mutex;
        NetworkPath path;
    };
    static void update(const std::shared_ptr<Flags>& flags, NetworkPath path, const MainQueue& mainQueue,
                       NotificationCenter& center);

    std::shared_ptr<Flags> flags_ = std::make_shared<Flags>();
    std::unique_ptr<NetworkPathSource> source_;
};

// The live source over Qt's network information. When no backend loads (no
// application object, no NetworkManager) the state is unknown and reads as
// connected and not expensive: the program never refuses work because it
// cannot tell.
std::unique_ptr<NetworkPathSource> makeDesktopNetworkPathSource();

} // namespace tw
