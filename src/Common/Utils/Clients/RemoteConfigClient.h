#pragma once

#include "Common/Utils/Clients/Config.h"
#include "Common/Utils/Clients/ConfigKey.h"
#include "Common/Utils/Clients/NotificationConfig.h"
#include "Platform/Dependencies/Clock.h"
#include "Platform/Foundation/JsonFwd.h"
#include "Platform/Services/CrashReporter.h"
#include "Platform/Services/RemoteConfig.h"

#include <chrono>
#include <expected>
#include <functional>
#include <memory>
#include <set>
#include <stop_token>
#include <string>
#include <string_view>

namespace tw {

enum class RemoteConfigClientError {
    cancelled, // the wait for a first fetch was cancelled
};

// The program's only access to its remote configuration: a record of closures,
// so features reach it through the `remoteConfigClient` dependency and tests
// may replace either operation.
struct RemoteConfigClient {
    // How long a launch waits for a fetch while none has ever succeeded.
    static constexpr std::chrono::seconds firstFetchWait{3};

    // What the live operations run on; the defaults are the process's own.
    struct Environment {
        std::shared_ptr<RemoteConfig> remoteConfig;
        std::shared_ptr<Clock> clock;
        CrashReporter* crashReporter = nullptr;
        // Runs work that outlives the call (a fetch that finishes after the wait).
        std::function<void(std::function<void()>)> startBackground;
        // Stops the program with the message; the program stops even if it returns.
        std::function<void(std::string_view message)> fatal;

        static Environment live();
    };

    // Makes fresh values active and returns the raw values of every key,
    // whatever became of the fetch. After a successful fetch (in this run or an
    // earlier one) it activates what was fetched and starts the next fetch in
    // the background without waiting; otherwise it waits for a fetch and its
    // activation for at most firstFetchWait, and a fetch still running then
    // completes in the background. Fails only when `stop` cancels the wait.
    // Blocks: call it from an effect.
    std::function<std::expected<std::set<std::string>, RemoteConfigClientError>(std::stop_token)> fetchConfig;
    // The key's document from the active values. One that does not decode is
    // recorded with the crash reporter and replaced by the key's default; a
    // default that is missing or does not decode stops the program.
    std::function<Config(ConfigKey)> config;

    static RemoteConfigClient live();
    static RemoteConfigClient live(Environment environment);
};

namespace remote_config {

// The shared instance: the bundled defaults, the override file and the saved
// state of AppPaths::shared(); fetches are not throttled in a debug build.
std::shared_ptr<RemoteConfig> makeRemoteConfig();
std::shared_ptr<RemoteConfig> sharedRemoteConfig();

// The typed reads behind RemoteConfigClient::config.
NotificationConfig notificationConfig(const RemoteConfigClient::Environment& environment);
NotificationConfig decodeDefaultNotificationConfig(const RemoteConfigClient::Environment& environment);
// "Failed to decode <typeName>: <reason>", recorded as a non-fatal error.
void recordDecodingFailure(CrashReporter& reporter, const JsonError& error, std::string_view typeName);

} // namespace remote_config

// The `remoteConfigClient` dependency. Tests and previews get the live client
// as well: it reads only local files; a test that needs other answers
// overrides the closures.
struct RemoteConfigKey {
    using Value = RemoteConfigClient;
    static constexpr std::string_view name = "remoteConfigClient";
    static Value liveValue() { return RemoteConfigClient::live(); }
    static Value testValue() { return RemoteConfigClient::live(); }
    static Value previewValue() { return RemoteConfigClient::live(); }
};

} // namespace tw
