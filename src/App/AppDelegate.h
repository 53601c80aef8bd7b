#pragma once

#include "Common/Utils/Clients/PNDelegateHandler.h"
#include "Common/Utils/Clients/PushNotificationClient.h"
#include "Persistence/Projects/ProjectsRepositoryKey.h"
#include "Platform/Dependencies/DependencyValues.h"
#include "Platform/Foundation/FileIO.h"

#include <functional>
#include <memory>
#include <string_view>

namespace tw {

// The launch-time services of the application: what runs once, before the
// first screen, and the answers to the system's later calls.
class AppDelegate {
public:
    struct Environment {
        // Crash reporting and the analytics services (their logs, error level).
        std::function<void()> configureServices;
        // The notification centre the handler serves; the desktop's own by default.
        std::function<void(std::weak_ptr<UserNotificationCenterDelegate>)> setNotificationCenterDelegate;
        // Deletes the temporary folder of file imports; failures are ignored.
        std::function<void()> removeTemporaryImportFolder;

        static Environment live();
    };

    explicit AppDelegate(Environment environment = Environment::live());

    // In order: services, the notification handler as delegate of messaging and
    // of the notification centre, the remote-configuration fetch, the orphan
    // sweep in the background (its handle is what a pending-import drain waits
    // for), and removing the file-import leftovers. Nothing is awaited.
    bool didFinishLaunching(const std::function<void()>& fetchRemoteConfig);

    void didRegisterForRemoteNotifications(const Bytes& deviceToken) const;
    static void didFailToRegisterForRemoteNotifications(std::string_view errorDescription);

    const std::shared_ptr<PNDelegateHandler>& pnDelegate() const { return pnDelegate_; }

private:
    Environment environment_;
    std::shared_ptr<PNDelegateHandler> pnDelegate_ = std::make_shared<PNDelegateHandler>();
    Dependency<PNClientKey> pnClient;
    Dependency<ProjectsRepositoryKey> projectsRepository;
};

} // namespace tw
