#include "Common/Utils/Clients/NotificationConfigFixture.h"

#include "Features/RemoteConfig/RemoteConfigReducer.h"
#include "Platform/Architecture/TestFailureReporter.h"
#include "Platform/Architecture/TestStore.h"

#include <gtest/gtest.h>

#include <atomic>

namespace {

using Feature = tw::RemoteConfigReducer;
using State = Feature::State;
using Action = Feature::Action;

const bool reporterInstalled = [] {
    tw::setDefaultTestFailureReporter([](const std::string& message, const std::source_location& at) {
        ADD_FAILURE_AT(at.file_name(), static_cast<int>(at.line())) << message;
    });
    return true;
}();

tw::NotificationConfig document(const char* mondayTitle) {
    tw::Json d = tw::test::notificationDocument();
    tw::test::dayOf(d, "monday")["title"] = mondayTitle;
    return tw::test::decoded(d);
}

struct Fixture {
    std::shared_ptr<std::atomic<int>> fetches = std::make_shared<std::atomic<int>>(0);
    std::shared_ptr<std::atomic<int>> reads = std::make_shared<std::atomic<int>>(0);
    tw::Config served = document("served");
    bool cancelled = false;

    tw::RemoteConfigClient client() const {
        return {.fetchConfig = [fetches = fetches, cancelled = cancelled](std::stop_token)
                    -> std::expected<std::set<std::string>, tw::RemoteConfigClientError> {
                    ++*fetches;
                    if (cancelled) return std::unexpected(tw::RemoteConfigClientError::cancelled);
                    return std::set<std::string>{"push_notifications"};
                },
                .config = [reads = reads, served = served](tw::ConfigKey) {
                    ++*reads;
                    return served;
                }};
    }
    tw::TestStore<State, Action> store(State initial = {}) const {
        return {std::move(initial), Feature{},
                {.dependencies = [client = client()](tw::DependencyValues& d) { d.set<tw::RemoteConfigKey>(client); }}};
    }
};

State holding(const tw::NotificationConfig& config) {
    State state;
    state.set(State::notificationConfigKey, config);
    return state;
}

auto storesServed = [](State& s) { s.set(State::notificationConfigKey, document("served")); };

TEST(RemoteConfigReducer, OneFetchCycleStoresTheDocumentAndReportsAllConfigsFetched) {
    Fixture f;
    auto store = f.store();
    store.send(Action{Feature::fetchConfig{}});
    store.receive<Feature::remoteConfigFetched>(
        [](const Feature::remoteConfigFetched& a) { return a.keys == std::set<std::string>{"push_notifications"}; });
    store.receive<Feature::remoteConfigFetchedConfigs>(
        [](const Feature::remoteConfigFetchedConfigs& a) {
            return a.configs.size() == 1 && a.configs[0].first == tw::ConfigKey::push_notifications;
        },
        storesServed);
    store.receive<Feature::allConfigsFetched>();
    store.finish();
    EXPECT_TRUE(store.state().hasAllConfigs());
}

TEST(RemoteConfigReducer, EveryFetchRunsItsOwnCycle) {
    Fixture f;
    auto store = f.store();
    for (int cycle = 0; cycle < 2; ++cycle) {
        store.send(Action{Feature::fetchConfig{}});
        store.receive<Feature::remoteConfigFetched>();
        // The second cycle reads the same document: the state keeps it, and the cycle still ends.
        store.receive<Feature::remoteConfigFetchedConfigs>(cycle == 0 ? tw::TestStore<State, Action>::Mutation(storesServed) : nullptr);
        store.receive<Feature::allConfigsFetched>();
    }
    EXPECT_EQ(*f.fetches, 2);
    EXPECT_EQ(*f.reads, 2);
}

TEST(RemoteConfigReducer, ReadsOnlyKnownKeys) {
    Fixture f;
    auto store = f.store();
    store.send(Action{Feature::remoteConfigFetched{{"unknown", "push_notifications", "Push_Notifications"}}});
    store.receive<Feature::remoteConfigFetchedConfigs>(
        [](const Feature::remoteConfigFetchedConfigs& a) { return a.configs.size() == 1; }, storesServed);
    store.receive<Feature::allConfigsFetched>();
    EXPECT_EQ(*f.reads, 1);
}

TEST(RemoteConfigReducer, AnEmptyKeySetReportsAllConfigsOnlyWhenTheyWereThereBefore) {
    Fixture f;
    {
        auto store = f.store();
        store.send(Action{Feature::remoteConfigFetched{{}}});
        store.receive<Feature::remoteConfigFetchedConfigs>(
            [](const Feature::remoteConfigFetchedConfigs& a) { return a.configs.empty(); });
    }
    {
        auto store = f.store(holding(document("earlier")));
        store.send(Action{Feature::remoteConfigFetched{{}}});
        store.receive<Feature::remoteConfigFetchedConfigs>();
        store.receive<Feature::allConfigsFetched>();
    }
    EXPECT_EQ(*f.reads, 0);
}

TEST(RemoteConfigReducer, ADocumentOfAnotherKindClearsTheStoredOne) {
    Fixture f;
    auto store = f.store(holding(document("earlier")));
    store.send(Action{Feature::remoteConfigFetchedConfigs{{{tw::ConfigKey::push_notifications, tw::Config{true}}}}},
               [](State& s) { s.set(State::notificationConfigKey, std::nullopt); });
}

TEST(RemoteConfigReducer, ACancelledFetchSendsNothing) {
    Fixture f;
    f.cancelled = true;
    auto store = f.store();
    store.send(Action{Feature::fetchConfig{}});
    store.finish();
    EXPECT_EQ(*f.fetches, 1);
}

TEST(RemoteConfigReducer, AllConfigsFetchedIsForTheParentOnly) {
    Fixture f;
    auto store = f.store(holding(document("earlier")));
    store.send(Action{Feature::allConfigsFetched{}});
}

TEST(RemoteConfigReducer, AnEqualDocumentDoesNotNotifyObserversButStillReports) {
    State state = holding(document("same"));
    int writes = 0;
    auto token = state.observationRegistrar().observe({&State::notificationConfigKey.key}, {}, [&](const tw::ObservationKey&) { ++writes; });
    const Feature feature;
    const auto same = Action{Feature::remoteConfigFetchedConfigs{{{tw::ConfigKey::push_notifications, document("same")}}}};
    EXPECT_FALSE(feature.reduce(state, same).isNone());
    EXPECT_EQ(writes, 0);
    const auto changed = Action{Feature::remoteConfigFetchedConfigs{{{tw::ConfigKey::push_notifications, document("new")}}}};
    EXPECT_FALSE(feature.reduce(state, changed).isNone());
    EXPECT_EQ(writes, 1);
}

} // namespace
