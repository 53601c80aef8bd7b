#include "App/AppDelegate.h"

#include "Common/Utils/MediaImport/OrphanCleanupTask.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

using tw::ProjectData;
using tw::ProjectStoreResult;

// Records the launch steps in the order they ran; the orphan sweep blocks until
// released, so the test can see that the launch does not wait for it.
struct LaunchLog {
    std::vector<std::string> steps;
    std::atomic<bool> sweepReleased{false};
    std::atomic<bool> sweepRan{false};
};

class SweepingRepository final : public tw::ProjectsRepositoryProtocol {
public:
    explicit SweepingRepository(LaunchLog& log) : log_(log) {}
    ProjectStoreResult<std::vector<ProjectData>> fetchProjects() const override { return std::vector<ProjectData>{}; }
    ProjectStoreResult<void> saveProject(const ProjectData&) const override { return {}; }
    ProjectStoreResult<void> saveBatchEdits(const std::vector<ProjectData>&) const override { return {}; }
    ProjectStoreResult<void> storePreviewData(const tw::Bytes&, const tw::UUID&) const override { return {}; }
    ProjectStoreResult<void> deleteProject(const ProjectData&) const override { return {}; }
    void cleanUpOrphanedFiles() const override {
        while (!log_.sweepReleased) std::this_thread::yield();
        log_.sweepRan = true;
    }

private:
    LaunchLog& log_;
};

tw::AppDelegate::Environment recordingEnvironment(LaunchLog& log) {
    tw::AppDelegate::Environment environment;
    environment.configureServices = [&log] { log.steps.push_back("services"); };
    environment.setNotificationCenterDelegate = [&log](std::weak_ptr<tw::UserNotificationCenterDelegate> delegate) {
        log.steps.push_back(delegate.lock() ? "center delegate" : "no delegate");
    };
    environment.removeTemporaryImportFolder = [&log] { log.steps.push_back("remove imports folder"); };
    return environment;
}

TEST(AppDelegate, LaunchRunsItsStepsInOrderAndLeavesTheSweepRunningForTheDrain) {
    LaunchLog log;
    tw::PushNotificationClient push;
    push.setup = [&log](std::shared_ptr<tw::UserNotificationCenterDelegate> delegate) {
        log.steps.push_back(delegate ? "push setup" : "push setup without delegate");
    };
    tw::withDependencies(
        [&](tw::DependencyValues& values) {
            values.set<tw::PNClientKey>(push);
            values.set<tw::ProjectsRepositoryKey>(std::make_shared<SweepingRepository>(log));
        },
        [&] {
            tw::AppDelegate delegate(recordingEnvironment(log));
            EXPECT_TRUE(delegate.didFinishLaunching([&log] { log.steps.push_back("fetch config"); }));
        });

    EXPECT_EQ(log.steps, (std::vector<std::string>{"services", "center delegate", "push setup", "fetch config",
                                                   "remove imports folder"}));
    const auto sweep = tw::orphanCleanupTask();
    ASSERT_TRUE(sweep && sweep->valid());
    EXPECT_FALSE(log.sweepRan) << "the launch waited for the sweep";
    log.sweepReleased = true;
    sweep->wait();
    EXPECT_TRUE(log.sweepRan);
    tw::setOrphanCleanupTask(std::nullopt);
}

TEST(AppDelegate, RemoteNotificationRegistrationHandsOverTheTokenOrPrintsTheFailure) {
    tw::Bytes received;
    tw::PushNotificationClient push;
    push.updateDeviceToken = [&](const tw::Bytes& token) { received = token; };
    tw::withDependencies([&](tw::DependencyValues& values) { values.set<tw::PNClientKey>(push); },
                         [&] {
                             tw::AppDelegate delegate(tw::AppDelegate::Environment{});
                             delegate.didRegisterForRemoteNotifications(tw::Bytes{0xde, 0xad});
                         });
    EXPECT_EQ(received, (tw::Bytes{0xde, 0xad}));

    testing::internal::CaptureStdout();
    tw::AppDelegate::didFailToRegisterForRemoteNotifications("no server");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Failed to register for remote notifications: no server\n");
}

} // namespace
