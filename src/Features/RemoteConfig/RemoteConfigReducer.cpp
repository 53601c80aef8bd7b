#include "Features/RemoteConfig/RemoteConfigReducer.h"

#include "Platform/Architecture/CasePath.h"

#include <mutex>
#include <thread>

namespace tw {

namespace {

using Action = RemoteConfigReducer::Action;
using State = RemoteConfigReducer::State;

Effect<Action> fetch(RemoteConfigClient client) {
    return Effect<Action>::run([client = std::move(client)](Send<Action> send, std::stop_token stop) {
        auto keys = client.fetchConfig(std::move(stop));
        // Fails only when cancelled, and a cancelled effect sends nothing.
        if (!keys) return;
        send(Action{RemoteConfigReducer::remoteConfigFetched{std::move(*keys)}});
    });
}

// Every key is read at once; the list keeps the order in which the reads ended.
Effect<Action> readConfigs(RemoteConfigClient client, std::set<std::string> rawKeys) {
    return Effect<Action>::run([client = std::move(client), rawKeys = std::move(rawKeys)](Send<Action> send,
                                                                                         std::stop_token) {
        std::mutex mutex;
        std::vector<std::pair<ConfigKey, Config>> configs;
        {
            std::vector<std::jthread> reads;
            for (const auto& raw : rawKeys) {
                const auto key = configKey(raw);
                if (!key) continue;
                reads.emplace_back([&client, &mutex, &configs, key = *key] {
                    Config config = client.config(key);
                    std::lock_guard lock(mutex);
                    configs.emplace_back(key, std::move(config));
                });
            }
        }
        send(Action{RemoteConfigReducer::remoteConfigFetchedConfigs{std::move(configs)}});
    });
}

Effect<Action> store(State& state, const RemoteConfigReducer::remoteConfigFetchedConfigs& fetched) {
    for (const auto& [key, config] : fetched.configs) {
        switch (key) {
        case ConfigKey::push_notifications:
            if (const auto* document = std::get_if<NotificationConfig>(&config))
                state.set(State::notificationConfigKey, *document);
            else
                state.set(State::notificationConfigKey, std::nullopt);
            break;
        }
    }
    if (!state.hasAllConfigs()) return Effect<Action>::none();
    return Effect<Action>::send(Action{RemoteConfigReducer::allConfigsFetched{}});
}

} // namespace

Effect<Action> RemoteConfigReducer::reduce(State& state, const Action& action) const {
    if (is<fetchConfig>(action)) return fetch(remoteConfigClient());
    if (const auto* fetched = extract<remoteConfigFetched>(action)) return readConfigs(remoteConfigClient(), fetched->keys);
    if (const auto* fetched = extract<remoteConfigFetchedConfigs>(action)) return store(state, *fetched);
    return Effect<Action>::none(); // allConfigsFetched is for the root reducer
}

} // namespace tw
