#include "App/AppDelegate.h"

#include "Common/Utils/MediaImport/FilesImporter.h"
#include "Common/Utils/MediaImport/OrphanCleanupTask.h"
#include "Platform/Desktop/ScheduledNotificationCenter.h"
#include "Platform/Foundation/AppPaths.h"
#include "Platform/Services/CloudMessaging.h"
#include "Platform/Services/CrashReporter.h"
#include "Platform/Services/MeasurementAnalytics.h"

#include <cstdio>
#include <future>
#include <string>

namespace tw {

AppDelegate::Environment AppDelegate::Environment::live() {
    Environment environment;
    environment.configureServices = [] {
        CrashReporter::configureShared(AppPaths::shared());
        MeasurementAnalytics::configureShared(AppPaths::shared());
    };
    environment.setNotificationCenterDelegate = [](std::weak_ptr<UserNotificationCenterDelegate> delegate) {
        ScheduledNotificationCenter::shared()->setDelegate(std::move(delegate));
    };
    environment.removeTemporaryImportFolder = [] { FilesImporter::removeTemporaryCopies(); };
    return environment;
}

AppDelegate::AppDelegate(Environment environment) : environment_(std::move(environment)) {}

bool AppDelegate::didFinishLaunching(const std::function<void()>& fetchRemoteConfig) {
    if (environment_.configureServices) environment_.configureServices();

    CloudMessaging::shared().setDelegate(pnDelegate_);
    if (environment_.setNotificationCenterDelegate) environment_.setNotificationCenterDelegate(pnDelegate_);
    if (const auto client = pnClient(); client.setup) client.setup(pnDelegate_);

    if (fetchRemoteConfig) fetchRemoteConfig();

    // The sweep runs beside the launch; a drain of pending imports waits for it,
    // so it never moves a file the sweep is about to judge an orphan.
    const std::shared_ptr<ProjectsRepositoryProtocol> repository = projectsRepository();
    if (repository) {
        setOrphanCleanupTask(std::async(std::launch::async, [repository] { repository->cleanUpOrphanedFiles(); }).share());
    }

    if (environment_.removeTemporaryImportFolder) environment_.removeTemporaryImportFolder();
    return true;
}

void AppDelegate::didRegisterForRemoteNotifications(const Bytes& deviceToken) const {
    if (const auto client = pnClient(); client.updateDeviceToken) client.updateDeviceToken(deviceToken);
}

void AppDelegate::didFailToRegisterForRemoteNotifications(std::string_view errorDescription) {
    const std::string line = "Failed to register for remote notifications: " + std::string(errorDescription) + "\n";
    std::fputs(line.c_str(), stdout);
}

} // namespace tw
