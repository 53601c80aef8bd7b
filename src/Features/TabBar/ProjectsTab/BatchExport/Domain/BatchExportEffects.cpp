#include "Features/TabBar/ProjectsTab/BatchExport/Domain/BatchExportEffects.h"

#include "Features/TabBar/ProjectsTab/BatchExport/Domain/BatchExportClient.h"
#include "Platform/Dependencies/ClockKey.h"
#include "Platform/Dependencies/DependencyValues.h"
#include "Platform/Desktop/ApplicationActivation.h"
#include "Platform/Desktop/NotificationCenter.h"
#include "UI/Core/HapticsClient.h"

namespace tw {

namespace {

namespace act = batch_export_action;
using RunEffect = Effect<BatchExportAction>;
using SendAction = Send<BatchExportAction>;

// Long enough never to end on its own; only the stop ends the wait.
constexpr std::chrono::hours kIdleWait{24 * 365};

} // namespace

RunEffect BatchExportEffects::opening(std::vector<ProjectData> videos) {
    return RunEffect::run([videos = std::move(videos), client = dependency<BatchExportClientKey>()](
                              SendAction send, std::stop_token stop) {
        send(BatchExportAction{act::diskSpaceLoaded{client.freeDiskSpace()}});
        for (const ProjectData& project : videos) {
            if (stop.stop_requested()) return;
            send(BatchExportAction{act::sourceProbed{project.id, client.probe(project)}});
        }
    });
}

RunEffect BatchExportEffects::diskSpace() {
    return RunEffect::run([client = dependency<BatchExportClientKey>()](SendAction send, std::stop_token) {
        send(BatchExportAction{act::diskSpaceLoaded{client.freeDiskSpace()}});
    });
}

RunEffect BatchExportEffects::libraryAccess() {
    return RunEffect::run([client = dependency<BatchExportClientKey>()](SendAction send, std::stop_token) {
        send(BatchExportAction{act::libraryAccessResolved{client.requestAddAuthorization()}});
    });
}

RunEffect BatchExportEffects::lifecycle() {
    return RunEffect::run([clock = dependency<ClockKey>()](SendAction send, std::stop_token stop) {
        auto& center = NotificationCenter::defaultCenter();
        const auto background = center.addObserver(std::string(applicationDidEnterBackgroundNotification),
                                                   [send] { send(BatchExportAction{act::appDidEnterBackground{}}); });
        const auto active = center.addObserver(std::string(applicationDidBecomeActiveNotification),
                                               [send] { send(BatchExportAction{act::appDidBecomeActive{}}); });
        while (!stop.stop_requested()) (void)clock->sleep(kIdleWait, stop);
    });
}

RunEffect BatchExportEffects::keepAwake(bool on) {
    return RunEffect::run([on, client = dependency<BatchExportClientKey>()](SendAction, std::stop_token) {
        client.setIdleTimerDisabled(on);
    });
}

RunEffect BatchExportEffects::finished(bool succeeded) {
    return RunEffect::run([succeeded, client = dependency<BatchExportClientKey>(),
                           haptics = dependency<HapticsClientKey>()](SendAction, std::stop_token) {
        client.setIdleTimerDisabled(false);
        if (succeeded) haptics.generateNotificationFeedback(NotificationFeedbackType::success);
    });
}

RunEffect BatchExportEffects::startNextAfter(std::chrono::seconds delay) {
    return RunEffect::run([delay, clock = dependency<ClockKey>()](SendAction send, std::stop_token stop) {
        if (clock->sleep(delay, stop)) send(BatchExportAction{act::startNext{}});
    });
}

} // namespace tw
