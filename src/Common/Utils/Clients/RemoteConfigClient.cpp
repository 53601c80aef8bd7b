#include "Common/Utils/Clients/RemoteConfigClient.h"

#include "Common/Utils/Clients/ConfigDecoder.h"
#include "Platform/Dependencies/ContinuousClock.h"
#include "Platform/Foundation/AppPaths.h"
#include "Platform/Services/LocalRemoteConfig.h"
#include "Platform/Services/Logger.h"
#include "UI/Core/AppInfo.h"

#include <cstdlib>
#include <string>
#include <thread>
#include <utility>

namespace tw {

namespace remote_config {

namespace {

std::set<std::string> allRawKeys() {
    std::set<std::string> keys;
    for (const ConfigKey key : allConfigKeys) keys.emplace(rawValue(key));
    return keys;
}

[[noreturn]] void stop(const RemoteConfigClient::Environment& environment, std::string_view message) {
    if (environment.fatal) environment.fatal(message);
    std::abort();
}

void startBackground(const RemoteConfigClient::Environment& environment, std::function<void()> work) {
    if (environment.startBackground) environment.startBackground(std::move(work));
    else std::thread(std::move(work)).detach();
}

std::expected<std::set<std::string>, RemoteConfigClientError>
fetchConfig(const RemoteConfigClient::Environment& environment, std::stop_token stop) {
    auto keys = allRawKeys();
    const auto remoteConfig = environment.remoteConfig;
    if (remoteConfig->lastFetchStatus() == RemoteConfigFetchStatus::success) {
        remoteConfig->activate();
        // Becomes active at the next activation, that is the next launch.
        startBackground(environment, [remoteConfig] { remoteConfig->fetch(); });
        return keys;
    }
    auto fetched = std::make_shared<std::stop_source>();
    std::stop_source timer;
    // A started fetch is never abandoned: it runs to its end and activates, so
    // values that arrive after the wait are there for later reads.
    startBackground(environment, [remoteConfig, fetched] {
        remoteConfig->fetch();
        remoteConfig->activate();
        fetched->request_stop();
    });
    const std::stop_callback onFetched(fetched->get_token(), [&timer] { timer.request_stop(); });
    const std::stop_callback onCancelled(stop, [&timer] { timer.request_stop(); });
    const bool elapsed = environment.clock->sleep(RemoteConfigClient::firstFetchWait, timer.get_token());
    if (elapsed || fetched->stop_requested()) return keys;
    return std::unexpected(RemoteConfigClientError::cancelled);
}

} // namespace

std::shared_ptr<RemoteConfig> makeRemoteConfig() {
    const AppPaths paths = AppPaths::shared();
    auto remoteConfig = std::make_shared<LocalRemoteConfig>(LocalRemoteConfig::files(paths));
    remoteConfig->applySettings(
        {.minimumFetchInterval = isDebugConfiguration() ? std::chrono::seconds(0) : std::chrono::seconds(43200)});
    if (auto registered = remoteConfig->registerDefaults(LocalRemoteConfig::bundledDefaultsFile(paths)); !registered)
        Logger::shared().error("Remote configuration defaults not loaded: " + registered.error());
    return remoteConfig;
}

std::shared_ptr<RemoteConfig> sharedRemoteConfig() {
    static const std::shared_ptr<RemoteConfig> instance = makeRemoteConfig();
    return instance;
}

void recordDecodingFailure(CrashReporter& reporter, const JsonError& error, std::string_view typeName) {
    const std::string message = "Failed to decode " + std::string(typeName) + ": " + error.message;
    reporter.recordError("NSCocoaErrorDomain", -1, message,
                         {{"NSLocalizedDescription", message}, {"NSLocalizedFailureReason", error.message}});
}

NotificationConfig decodeDefaultNotificationConfig(const RemoteConfigClient::Environment& environment) {
    const auto value = environment.remoteConfig->defaultValue(rawValue(ConfigKey::push_notifications));
    if (!value) stop(environment, "No default config found");
    auto decoded = config_decoder::decodeNotificationConfig(*value);
    if (!decoded) {
        recordDecodingFailure(*environment.crashReporter, decoded.error(), "Default NotificationConfig");
        stop(environment, "Failed to decode default config");
    }
    return std::move(*decoded);
}

NotificationConfig notificationConfig(const RemoteConfigClient::Environment& environment) {
    const auto value = environment.remoteConfig->activeValue(rawValue(ConfigKey::push_notifications));
    auto decoded = config_decoder::decodeNotificationConfig(value);
    if (decoded) return std::move(*decoded);
    recordDecodingFailure(*environment.crashReporter, decoded.error(), "NotificationConfig");
    return decodeDefaultNotificationConfig(environment);
}

} // namespace remote_config

RemoteConfigClient::Environment RemoteConfigClient::Environment::live() {
    return {.remoteConfig = remote_config::sharedRemoteConfig(),
            .clock = std::make_shared<ContinuousClock>(),
            .crashReporter = &CrashReporter::shared(),
            .startBackground = {},
            .fatal = [](std::string_view message) {
                Logger::shared().error(message);
                CrashReporter::shared().log(message);
            }};
}

RemoteConfigClient RemoteConfigClient::live() { return live(Environment::live()); }

RemoteConfigClient RemoteConfigClient::live(Environment environment) {
    auto shared = std::make_shared<const Environment>(std::move(environment));
    return {.fetchConfig = [shared](std::stop_token stop) { return remote_config::fetchConfig(*shared, std::move(stop)); },
            .config = [shared](ConfigKey key) -> Config {
                switch (key) {
                case ConfigKey::push_notifications: return remote_config::notificationConfig(*shared);
                }
                std::abort();
            }};
}

} // namespace tw
