/*
 * Follows launches through the root reducer, from building the state out of stored defaults to the
 * main flow, the onboarding and quitting. Two reports gate the way out of the splash,
 * `splashReady` and `configReady`; once both are in, the root either opens the onboarding or loads
 * the projects, changes the flow and checks for imports. Tests seed `f.defaults` before they build
 * the state, because the state reads its stored values and records the running version while it is
 * constructed. Results are then read from the store's state, from the defaults and from the
 * fixture's log of action names.
 */
#include "AppRootFixture.h"

#include "Features/TabBar/ProjectsTab/Projects/Domain/UnreadableFileNotices.h"
#include "Persistence/BatchGroups/BatchGroupsRepository.h"

namespace {

using tw::test::AppRootFixture;
using Feature = AppRootFixture::Feature;
using State = AppRootFixture::State;
using Action = AppRootFixture::Action;
using Flow = Feature::AppState;

// The two reports that gate the launch, each a child feature's action wrapped in the root's case.
// They carry no data, so a test can send the same constant again to repeat a report.
const Action splashReady{Feature::splash{tw::SplashReducer::Action{tw::SplashReducer::authorizationSucceeded{}}}};
const Action configReady{Feature::remoteConfig{tw::RemoteConfigReducer::Action{tw::RemoteConfigReducer::allConfigsFetched{}}}};

TEST(AppRootState, TheVersionCheckComparesWithTheLastLaunchAndRecordsTheRunningVersion) {
    struct Case {
        std::optional<std::string> stored;  // "lastVersion" before the launch
        std::optional<std::string> bundled; // the bundle's short version
        bool updated;
        std::string recorded;
    };
    // A missing version on either side counts as 1.0.0: with nothing stored, a bundled 1.0.0 is no
    // update, and with no bundled version the stored 0.1.0 differs from 1.0.0, which is then
    // recorded. Any difference is an update, not just a higher number: nothing stored against
    // 0.1.0 gives true.
    for (const Case& c : {Case{std::nullopt, "0.1.0", true, "0.1.0"}, Case{std::nullopt, "1.0.0", false, "1.0.0"},
                          Case{"0.1.0", "0.1.0", false, "0.1.0"}, Case{"0.1.0", "0.2.0", true, "0.2.0"},
                          Case{"0.1.0", std::nullopt, true, "1.0.0"}}) {
        SCOPED_TRACE(c.recorded);
        AppRootFixture f;
        if (c.stored) {
            ASSERT_TRUE(f.defaults.setString("lastVersion", *c.stored));
        }
        // Constructing the state does the comparison and the recording, so the stored value has to
        // be in place before this line and is already replaced after it.
        const State state = f.state(c.bundled);
        EXPECT_EQ(state.isVersionUpdated(), c.updated);
        // The splash gets its own copy of the flag, which must agree with the root's.
        EXPECT_EQ(state.splash().isVersionUpdated(), c.updated);
        EXPECT_EQ(f.defaults.string("lastVersion"), c.recorded);
        EXPECT_EQ(state.appState(), Flow::splashFlow);
        EXPECT_FALSE(state.onboarding().has_value());
    }
}

TEST(AppRootState, StoredCountersReadTheirDefaultsWhenMissingOrOfAnotherType) {
    AppRootFixture f;
    // A string under a key that is read as an integer must give the default 0, just as the missing
    // keys below give theirs.
    ASSERT_TRUE(f.defaults.setString("coldAppOpenings", "many"));
    const State state = f.state();
    EXPECT_FALSE(state.isUserOnboarded.wrappedValue());
    EXPECT_EQ(state.coldAppOpeningsCount.wrappedValue(), 0);
    EXPECT_EQ(state.appOpenDays.wrappedValue(), 0);
    EXPECT_EQ(state.lastAppOpenDay.wrappedValue(), 0);
}

TEST(AppReducer, DayKeysNameTheCalendarDay) {
    const tw::Calendar utc = tw::Calendar::fixedOffset(0);
    // The key is year, month and day written as one number, 2025 * 10000 + 12 * 100 + 31 =
    // 20251231, so it can be stored as an integer and compared for equality.
    EXPECT_EQ(Feature::dayKey(utc.day(tw::Date::fromSecondsSince1970(1767139200))), 20251231); // 2025-12-31
    // Exactly 86400 seconds after the line above: midnight already belongs to the new day.
    EXPECT_EQ(Feature::dayKey(utc.day(tw::Date::fromSecondsSince1970(1767225600))), 20260101);
    // 23:30 UTC on 31 December is already 1 January an hour east.
    const auto lateEvening = tw::Date::fromSecondsSince1970(1767225600 - 1800);
    // An hour east the clock shows 00:30, so the key depends on the calendar passed in and not on
    // UTC.
    EXPECT_EQ(Feature::dayKey(tw::Calendar::fixedOffset(3600).day(lateEvening)), 20260101);
}

// The splash and the remote configuration may report in either order; only
// the second report leaves the splash.
TEST(AppReducer, AnOnboardedUserReachesTheMainFlowOnceBothHaveReported) {
    for (const bool splashFirst : {true, false}) {
        SCOPED_TRACE(splashFirst);
        AppRootFixture f;
        ASSERT_TRUE(f.defaults.setBool("isOnboardingCompleted", true));
        // The day before the fixture's `today`, so this launch falls on a new day and
        // `appOpenDays` goes from missing to 1.
        ASSERT_TRUE(f.defaults.setInteger("lastAppOpenDay", 20261224));
        f.projects->projects = {tw::ProjectData::make(tw::ProjectType::image("p.jpg"))};
        auto store = f.store(f.state(), /*exhaustive*/ false);
        // Read before any report is sent. Nothing was stored, so the bundled 0.1.0 makes it true,
        // and the tab bar must end up with the same value.
        const bool updated = store.state().isVersionUpdated();
        if (splashFirst) {
            store.send(splashReady, [](State& s) { s.set(State::passToMainKey, true); });
            // Zero effects shows that the first report merely sets its flag: no fetch has been
            // started that the second would repeat.
            EXPECT_EQ(store.effectsInFlight(), 0u) << "the configuration has not reported yet";
            store.send(configReady, [](State& s) { s.set(State::isRemoteConfigReadyKey, true); });
        } else {
            store.send(configReady, [](State& s) { s.set(State::isRemoteConfigReadyKey, true); });
            EXPECT_EQ(store.effectsInFlight(), 0u) << "the splash has not reported yet";
            store.send(splashReady, [](State& s) { s.set(State::passToMainKey, true); });
        }
        // The answer to the import check is the last action of the launch, so waiting for it lets
        // the whole chain run before the log is read.
        store.receive<Feature::pendingImportsChecked>();
        store.finish();
        // The version signal first, then the projects, then the flow, then the import check.
        EXPECT_EQ(f.seenAmong({"tabBar.receivedVersionUpdate", "projectsPreloaded", "tabBar.projects.batchesLoaded",
                               "changeAppState", "checkPendingImports"}),
                  (std::vector<std::string>{"tabBar.receivedVersionUpdate", "projectsPreloaded",
                                            "tabBar.projects.batchesLoaded", "changeAppState", "checkPendingImports"}));
        // The signal to the tab bar is passed on to the projects feature, and must get there once,
        // not once per report.
        EXPECT_EQ(f.seenAmong({"tabBar.projects.versionUpdate"}).size(), 1u);
        const auto& state = store.state();
        EXPECT_EQ(state.appState(), Flow::mainFlow);
        EXPECT_EQ(state.tabBar().isVersionUpdate(), updated);
        EXPECT_EQ(state.tabBar().projects().projects(), f.projects->projects);
        EXPECT_TRUE(state.tabBar().projects().hasLoadedProjects());
        EXPECT_EQ(f.defaults.integer("coldAppOpenings"), 1);
        EXPECT_EQ(f.defaults.integer("appOpenDays"), 1) << "the first opening on the 25th";
        EXPECT_EQ(f.defaults.integer("lastAppOpenDay"), 20261225);
    }
}

// The projects screen hears of a store out of use, or of records it could not
// read before the batches (which keep them); a store out of use loads no batches.
TEST(AppReducer, TheLaunchPassesOnWhatTheStoreCouldNotRead) {
    for (const bool outOfUse : {true, false}) {
        SCOPED_TRACE(outOfUse ? "store out of use" : "one unreadable record");
        AppRootFixture f;
        ASSERT_TRUE(f.defaults.setBool("isOnboardingCompleted", true));
        // Kept in a variable because the same value is expected back in the projects state below.
        const tw::ProjectLibraryProblem problem{tw::ProjectLibraryProblem::Kind::cannotOpen, "/a/default.store", "x"};
        // The two cases fail at different depths: `outOfUse` makes the fetch itself fail, while an
        // unreadable record comes with a successful listing that has no projects in it.
        if (outOfUse) f.projects->outOfUse = problem;
        else f.projects->unreadable = {tw::UUID::random()};
        auto store = f.store(f.state(), /*exhaustive*/ false);
        store.send(splashReady);
        store.send(configReady);
        store.receive<Feature::pendingImportsChecked>();
        store.finish();
        const std::vector<std::string> seen = f.seenAmong({"projectsPreloaded", "tabBar.projects.libraryUnavailable",
                                                           "tabBar.projects.unreadableProjectsFound",
                                                           "tabBar.projects.batchesLoaded", "changeAppState"});
        // With the store out of use nothing was preloaded, so `projectsPreloaded` and
        // `batchesLoaded` are both missing, yet the flow still changes: the person must not be
        // stuck on the splash.
        if (outOfUse)
            EXPECT_EQ(seen, (std::vector<std::string>{"tabBar.projects.libraryUnavailable", "changeAppState"}));
        else
            EXPECT_EQ(seen, (std::vector<std::string>{"projectsPreloaded", "tabBar.projects.unreadableProjectsFound",
                                                      "tabBar.projects.batchesLoaded", "changeAppState"}));
        const auto& projects = store.state().tabBar().projects();
        EXPECT_EQ(projects.libraryProblem(), outOfUse ? std::optional(problem) : std::nullopt);
        EXPECT_EQ(projects.unreadableProjectIDs().size(), outOfUse ? 0u : 1u);
        EXPECT_EQ(store.state().appState(), Flow::mainFlow);
    }
}

TEST(AppReducer, OneReportAloneKeepsTheSplash) {
    AppRootFixture f;
    // Exhaustive, unlike its neighbours: a state change or an action that the test does not name
    // is a failure.
    auto store = f.store(f.state());
    store.send(splashReady, [](State& s) { s.set(State::passToMainKey, true); });
    // The same report twice is not two reports. The flag is already set, so no state change is
    // given and none may happen.
    store.send(splashReady);
    store.finish();
    EXPECT_EQ(store.state().appState(), Flow::splashFlow);
    // The counter also counts failed fetches, so 0 means that the store was not asked at all.
    EXPECT_EQ(f.projects->fetches, 0);
}

TEST(AppReducer, ASecondReportAfterTheSwitchCountsAnotherOpeningOnTheSameDay) {
    AppRootFixture f;
    ASSERT_TRUE(f.defaults.setBool("isOnboardingCompleted", true));
    auto store = f.store(f.state(), /*exhaustive*/ false);
    store.send(splashReady);
    store.send(configReady);
    // The first pass has to end before the next report is sent, or the actions of two passes would
    // mix.
    store.receive<Feature::pendingImportsChecked>();
    // Both flags stay set after the switch, so one more report is enough to run the whole launch
    // again, the fetch included.
    store.send(splashReady);
    store.receive<Feature::pendingImportsChecked>();
    store.finish();
    EXPECT_EQ(f.defaults.integer("coldAppOpenings"), 2);
    // The first pass stored 20261225 as the last day, and the second finds the same key, so the
    // opening is counted but not the day.
    EXPECT_EQ(f.defaults.integer("appOpenDays"), 1);
    EXPECT_EQ(f.projects->fetches, 2);
}

TEST(AppReducer, AnOpeningToTakeInSharedMediaCountsNothingAndDrainsOnceInTheMainFlow) {
    AppRootFixture f;
    ASSERT_TRUE(f.defaults.setBool("isOnboardingCompleted", true));
    // Queued before the URL is opened, so that the check started by the URL finds it.
    f.imports.waiting.push_back(tw::test::importedOutcome(tw::UUID::random()));
    auto store = f.store(f.state(), /*exhaustive*/ false);
    // The URL sets the flag at once, without waiting for the client to look into its queue; the
    // answer to that look is received next.
    store.send(Action{Feature::openURL{"APP.TINTWELL.TINTWELL://import"}},
               [](State& s) { s.set(State::hasPendingImportsKey, true); });
    store.receive<Feature::pendingImportsChecked>();
    EXPECT_FALSE(store.state().isDrainingImports()) << "found during the splash, they wait";
    store.send(splashReady);
    store.send(configReady);
    store.receive<Feature::drainFinished>();
    store.receive<Feature::pendingImportsChecked>();
    store.finish();
    // `nullopt` and not 0: the keys were not written at all.
    EXPECT_EQ(f.defaults.integer("coldAppOpenings"), std::nullopt);
    EXPECT_EQ(f.defaults.integer("appOpenDays"), std::nullopt);
    // The check that found the item during the splash prepared nothing; the one preparation
    // belongs to the drain in the main flow.
    EXPECT_EQ(f.imports.prepared, 1);
    EXPECT_FALSE(store.state().hasPendingImports());
}

// Quitting goes down to the projects feature while every store is still there;
// a running export is stopped through its loader there, so the process does not
// wait for the render.
TEST(AppReducer, QuittingCancelsARunningExport) {
    AppRootFixture f;
    State initial = f.state();
    auto exporting = tw::ExportState::video(
        {}, f.defaults,
        std::make_shared<tw::LutLoader>(tw::LutLibraryEnvironment{tw::Bundle(f.home.path()), nullptr, {}, tw::Date::now}));
    std::stop_source render;
    // Copies of a `std::stop_source` share one stop state, so a stop asked for through the
    // loader's copy can be seen on `render` here. The loader is held by a shared pointer, so the
    // export state placed in the store below still leads to the same one.
    exporting.lutLoader->currentExportTask = render;
    initial.modify(State::tabBarKey, [&](tw::TabBarReducer::State& tab) {
        tab.modify(tw::TabBarReducer::State::projectsKey, [&](tw::ProjectsReducer::State& projects) {
            projects.set(tw::ProjectsReducer::State::exportStateKey, exporting);
        });
    });
    auto store = f.store(std::move(initial), /*exhaustive*/ false);
    store.send(Action{Feature::willTerminate{}});
    // Waits for the action that the projects feature sends to its export, which is where the stop
    // is asked for.
    store.receive<Feature::tabBar>([](const Feature::tabBar& tab) {
        const auto* projects = tw::get_if<tw::TabBarReducer::projects>(&tab.action);
        return projects && tw::holds_alternative<tw::ProjectsActions::exportAction>(projects->action);
    });
    store.finish();
    EXPECT_TRUE(render.stop_requested());
    // The quit travels one level at a time, root, projects, export, and the log must show it in
    // that order.
    EXPECT_EQ(f.seenAmong({"willTerminate", "tabBar.projects.willTerminate", "tabBar.projects.export"}),
              (std::vector<std::string>{"willTerminate", "tabBar.projects.willTerminate", "tabBar.projects.export"}));
}

TEST(AppReducer, ANewUserIsOnboardedAndThenReachesTheMainFlow) {
    AppRootFixture f;
    f.projects->fails = true; // the flow moves on without projects
    // Exhaustive, so the whole route is spelled out, down to the `checkPendingImports` that other
    // tests skip.
    auto store = f.store(f.state());
    store.send(splashReady, [](State& s) { s.set(State::passToMainKey, true); });
    store.send(configReady, [](State& s) { s.set(State::isRemoteConfigReadyKey, true); });
    // `isOnboardingCompleted` is not stored, so the second report leads here instead of to a
    // fetch. The fixture compares the onboarding by presence alone, so the contents of the state
    // set here are not checked.
    store.receive<Feature::changeAppState>([&](State& s) {
        s.set(State::appStateKey, Flow::onboardingFlow);
        s.set(State::onboardingKey, tw::OnboardingReducer::State(f.defaults));
    });
    EXPECT_EQ(f.projects->fetches, 0);
    // Given without a state change: finishing writes the default at once, but the flow changes
    // only with the action received next.
    store.send(Action{Feature::onboarding{tw::OnboardingReducer::Action{tw::OnboardingReducer::finishOnboarding{}}}});
    EXPECT_EQ(f.defaults.boolValue("isOnboardingCompleted"), true) << "marked before the projects are fetched";
    store.receive<Feature::changeAppState>([](State& s) {
        s.set(State::appStateKey, Flow::mainFlow);
        s.set(State::onboardingKey, std::nullopt);
    });
    // The onboarding ends in the same import check as an ordinary launch, so media shared before
    // the first run would be found too.
    store.receive<Feature::checkPendingImports>();
    store.receive<Feature::pendingImportsChecked>();
    store.finish();
    EXPECT_EQ(f.projects->fetches, 1);
    EXPECT_FALSE(store.state().tabBar().projects().hasLoadedProjects()) << "the fetch failed";
    EXPECT_EQ(f.defaults.integer("coldAppOpenings"), std::nullopt) << "onboarding launches count nothing";
    // The state does count as updated, since nothing was stored and the bundle says 0.1.0, but
    // this route passes no signal on.
    EXPECT_TRUE(f.seenAmong({"tabBar.receivedVersionUpdate"}).empty());
}

// A presets store that did not open at launch and stands in memory.
class UnopenedPresets final : public tw::PresetsRepositoryProtocol {
public:
    explicit UnopenedPresets(std::filesystem::path file) : file_(std::move(file)) {}
    // Succeeds with an empty list, so the trouble cannot be learned from a failed fetch;
    // `unopenedStore` is the one place that tells of it.
    tw::PresetsResult<std::vector<tw::PresetData>> fetch() override { return std::vector<tw::PresetData>{}; }
    tw::PresetsResult<void> save(const tw::PresetData&) override {
        return std::unexpected(tw::PresetsRepositoryError::storeUnavailable);
    }
    tw::PresetsResult<void> remove(const tw::PresetData&) override {
        // The list is empty, so whatever is to be removed cannot be found.
        return std::unexpected(tw::PresetsRepositoryError::presetNotFound);
    }
    std::optional<std::filesystem::path> unopenedStore() const override { return file_; }

private:
    std::filesystem::path file_;
};

// Damaged settings, batches and presets, each kept for the person: the launch
// says each once, one after the other as each is read, and the damaged
// settings' fresh start goes through the onboarding first.
TEST(AppReducer, TheLaunchTellsOfEachOfItsFilesThatCouldNotBeReadOneAtATime) {
    AppRootFixture f;
    const std::filesystem::path settingsFile = f.home / "UserDefaults.json";
    // Cut off inside `true`, so the JSON cannot be parsed and the completed onboarding it was
    // about to state is lost.
    ASSERT_TRUE(tw::writeFileAtomically(settingsFile, std::string_view("{\"isOnboardingCompleted\": tr")));
    // Opening the damaged file sets it aside, and the path it was moved to is needed for the
    // expected notice. These defaults are separate from `f.defaults`.
    tw::UserDefaults damaged(settingsFile);
    ASSERT_TRUE(damaged.setAsidePath().has_value());
    const std::filesystem::path batchesFile = f.home / "batches.json";
    ASSERT_TRUE(tw::writeFileAtomically(batchesFile, std::string_view("[{\"id\":")));
    // Takes the place of the in-memory groups when the store's dependencies are filled in, so it
    // must be set by then.
    f.storedGroups = std::make_shared<tw::BatchGroupsRepository>(batchesFile);
    f.presets = std::make_shared<UnopenedPresets>(f.home / "presets.store");

    // Built by hand because `f.state()` would use `f.defaults`, which are not damaged. The root,
    // the projects and the settings must share the one damaged object.
    auto store = f.store(State(damaged, f.bundle(),
                               tw::TabBarReducer::State(tw::ProjectsReducer::State(damaged),
                                                        tw::SettingsReducer::State(damaged, {}, "user"))),
                         /*exhaustive*/ false);
    store.send(splashReady);
    store.send(configReady);
    store.receive<Feature::changeAppState>();
    ASSERT_EQ(store.state().appState(), Flow::onboardingFlow) << "the settings start afresh";
    store.send(Action{Feature::onboarding{tw::OnboardingReducer::Action{tw::OnboardingReducer::finishOnboarding{}}}});
    store.receive<Feature::pendingImportsChecked>();
    store.finish();

    // The order is part of the test: settings, then presets, then batches. The batches notice is
    // made from the folder, the other two from the file.
    const std::vector<tw::BatchNotice> told{tw::unreadableSettingsNotice(*damaged.setAsidePath()),
                                            tw::unreadablePresetsNotice(f.home / "presets.store"),
                                            tw::unreadableBatchesNotice(f.home.path())};
    // Reads the state anew at each call, as each dismissal changes which notice is up.
    const auto projects = [&]() -> const auto& { return store.state().tabBar().projects(); };
    const Action read{Feature::tabBar{tw::TabBarReducer::Action{tw::TabBarReducer::projects{
        tw::ProjectsReducer::Action{tw::ProjectsActions::batchNoticeDismissed{}}}}}};
    // Said again while it waits or shows, a notice is not queued twice.
    store.send(Action{Feature::tabBar{tw::TabBarReducer::Action{tw::TabBarReducer::projects{
        tw::ProjectsReducer::Action{tw::ProjectsActions::batchNoticeShown{told[2]}}}}}});
    // Dismissing one notice must bring up the next, so the list is walked by checking and then
    // dismissing.
    for (const tw::BatchNotice& notice : told) {
        EXPECT_EQ(projects().batchNotice(), notice);
        store.send(read);
    }
    // Had the repeated batches notice been queued again, it would stand here as a fourth.
    EXPECT_EQ(projects().batchNotice(), std::nullopt);
    EXPECT_TRUE(projects().waitingNotices().empty());
}

} // namespace
