#pragma once

#include "Common/Utils/Clients/Config.h"
#include "Common/Utils/Clients/ConfigKey.h"
#include "Common/Utils/Clients/NotificationConfig.h"
#include "Common/Utils/Clients/RemoteConfigClient.h"
#include "Platform/Architecture/Effect.h"
#include "Platform/Architecture/ObservableState.h"
#include "Platform/Dependencies/DependencyValues.h"

#include <optional>
#include <set>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace tw {

// Turns the remote configuration into state at launch. One cycle runs
// fetchConfig -> remoteConfigFetched -> remoteConfigFetchedConfigs ->
// allConfigsFetched; the root reducer waits for the last before it leaves the
// splash flow. A failed fetch does not stop the cycle: every key is still read
// from the active values or the defaults.
struct RemoteConfigReducer {
    struct State {
        TW_TRACKED(std::optional<NotificationConfig>, notificationConfig, std::nullopt);

        // Every configuration the state holds is present.
        bool hasAllConfigs() const { return notificationConfig().has_value(); }

        friend bool operator==(const State&, const State&) = default;
        TW_OBSERVABLE_STATE();
    };

    struct fetchConfig {};
    struct remoteConfigFetched {
        std::set<std::string> keys;
    };
    // In the order the reads ended.
    struct remoteConfigFetchedConfigs {
        std::vector<std::pair<ConfigKey, Config>> configs;
    };
    struct allConfigsFetched {};
    using Action = std::variant<fetchConfig, remoteConfigFetched, remoteConfigFetchedConfigs, allConfigsFetched>;

    Dependency<RemoteConfigKey> remoteConfigClient;

    Effect<Action> reduce(State& state, const Action& action) const;
};

} // namespace tw
