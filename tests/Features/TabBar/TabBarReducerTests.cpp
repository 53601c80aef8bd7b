#include "Features/TabBar/TabBarReducer.h"
#include "Platform/Architecture/ObservationTracking.h"
#include "Platform/Architecture/TestFailureReporter.h"
#include "Platform/Architecture/TestStore.h"
#include "Support/TemporaryDirectory.h"

#include <gtest/gtest.h>

namespace {

using Feature = tw::TabBarReducer;
using State = Feature::State;
using Action = Feature::Action;
using tw::TabPage;

const bool reporterInstalled = [] {
    tw::setDefaultTestFailureReporter([](const std::string& message, const std::source_location& at) {
        ADD_FAILURE_AT(at.file_name(), static_cast<int>(at.line())) << message;
    });
    return true;
}();

struct Fixture {
    tw::test::TemporaryDirectory home;
    tw::UserDefaults defaults{home / "defaults.json"};

    State state() {
        return State(tw::ProjectsReducer::State(defaults), tw::SettingsReducer::State(defaults, {}, "user"));
    }
    // The tab bar's own fields and the settings flags; the projects child is
    // checked where a test names it.
    static bool same(const State& a, const State& b) {
        return a.selectedTabStorage_ == b.selectedTabStorage_ && a.isVersionUpdateStorage_ == b.isVersionUpdateStorage_ &&
               a.settingsStorage_.value.isFAQPresentedStorage_ == b.settingsStorage_.value.isFAQPresentedStorage_ &&
               a.settingsStorage_.value.isSupportPresentedStorage_ == b.settingsStorage_.value.isSupportPresentedStorage_;
    }
    tw::TestStore<State, Action> store() { return {state(), Feature::body(), {.equal = same}}; }
};

Action versionUpdate(bool value) { return Action{Feature::receivedVersionUpdate{value}}; }

TEST(TabPage, RawValuesAreExactAndOrdered) {
    EXPECT_EQ(tw::allTabPages, (std::array{TabPage::projects, TabPage::profile}));
    EXPECT_EQ(tw::tabPage("profile"), TabPage::profile);
    EXPECT_EQ(tw::tabPage("projects"), TabPage::projects);
    for (const char* other : {"Profile", "", "projects ", "settings"}) EXPECT_EQ(tw::tabPage(other), std::nullopt) << other;
}

TEST(TabBarReducer, TheVersionSignalIsRecordedAndPassedToTheProjectsFeature) {
    for (const bool updated : {true, false}) {
        SCOPED_TRACE(updated);
        Fixture f;
        auto store = f.store();
        EXPECT_EQ(store.state().selectedTab(), TabPage::projects);
        EXPECT_FALSE(store.state().isVersionUpdate());
        store.send(versionUpdate(updated), [&](State& s) { s.set(State::isVersionUpdateKey, updated); });
        store.receive<Feature::projects>(nullptr);
        store.finish();
        EXPECT_EQ(store.state().projects().whatIsNew().isPresented(), updated) << "what's new follows the flag";
    }
}

TEST(TabBarReducer, APageIsSelectedByActionOrBindingAlikeAndReselectingIsSilent) {
    Fixture f;
    auto store = f.store();
    store.send(Action{Feature::tabSelected{TabPage::profile}},
               [](State& s) { s.set(State::selectedTabKey, TabPage::profile); });
    store.send(Action{Feature::binding::set(State::selectedTabKey, TabPage::projects)},
               [](State& s) { s.set(State::selectedTabKey, TabPage::projects); });

    State state = f.state();
    int notified = 0;
    auto subscription = tw::ObservationTracking::track([&] { (void)state.selectedTab(); }, [&] { ++notified; });
    (void)Feature::body().reduce(state, Action{Feature::tabSelected{TabPage::projects}});
    EXPECT_EQ(notified, 0) << "the page already shown";
    (void)Feature::body().reduce(state, Action{Feature::tabSelected{TabPage::profile}});
    EXPECT_EQ(notified, 1);
}

TEST(TabBarReducer, AChildActionChangesOnlyThatChild) {
    Fixture f;
    auto store = f.store();
    store.send(Action{Feature::settings{tw::SettingsReducer::Action{tw::SettingsReducer::faqTapped{}}}},
               [](State& s) {
                   s.modify(State::settingsKey,
                            [](auto& settings) { settings.set(tw::SettingsReducer::State::isFAQPresentedKey, true); });
               });
    EXPECT_EQ(store.state().selectedTab(), TabPage::projects);
    EXPECT_FALSE(store.state().isVersionUpdate());
}

} // namespace
