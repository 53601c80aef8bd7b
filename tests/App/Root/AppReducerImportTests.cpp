/*
 * Runs queued media imports through the root reducer and checks which URLs ask for an import. The
 * drain tests fill `f.imports.waiting`, switch to the main flow and follow the drain: an
 * `importOutcome` per item, a group request when several projects came in, then `drainFinished`
 * and `pendingImportsChecked`. Their stores are not exhaustive, so actions and state changes that
 * a test does not mention pass without a failure, and the order of skipped actions is read from
 * the fixture's log instead. The last test calls `reduceOwn` directly and drops its effects, to
 * see the state flags alone.
 */
#include "App/Root/ImportURL.h"
#include "AppRootFixture.h"

#include <atomic>
#include <cerrno>
#include <memory>

namespace {

using tw::test::AppRootFixture;
using Feature = AppRootFixture::Feature;
using State = AppRootFixture::State;
using Action = AppRootFixture::Action;
using Flow = Feature::AppState;

TEST(ImportURL, OnlyTheBundleSchemeWithTheImportHostAsks) {
    // The capital T matters: lower-case and upper-case URLs below must both match it, as the case
    // of a URL scheme carries no meaning.
    const std::optional<std::string> id = "app.tintwell.Tintwell";
    struct Case {
        const char* url;
        bool asks;
    };
    // Path, query and fragment do not count, but the host is compared exactly, so `Import` is
    // refused although the scheme may vary in case. `app.tintwell.tintwell:import` has no `//` and
    // so no host: its `import` is a path.
    for (const Case c : {Case{"app.tintwell.Tintwell://import", true}, Case{"APP.TINTWELL.TINTWELL://import", true},
                         Case{"app.tintwell.tintwell://import/some/path?x=1#f", true},
                         Case{"app.tintwell.tintwell://Import", false}, Case{"app.tintwell.tintwell://export", false},
                         Case{"https://import", false}, Case{"app.tintwell.tintwell:import", false},
                         Case{"app.tintwell.tintwell://", false}, Case{"import", false}, Case{"", false}}) {
        EXPECT_EQ(tw::isImportURL(c.url, id), c.asks) << c.url;
    }
    // Without an identifier there is no scheme to compare with, so even the right URL is refused.
    EXPECT_FALSE(tw::isImportURL("app.tintwell.tintwell://import", std::nullopt)) << "no bundle identifier";
}

Action changeTo(Flow flow) { return Action{Feature::changeAppState{flow}}; }

// Receives the projects feature's action of the given case, wrapped by the tab bar.
template <class Case>
bool isProjectsCase(const Feature::tabBar& tab) {
    const auto* projects = tw::get_if<tw::TabBarReducer::projects>(&tab.action);
    // An action of another tab leaves the pointer null and gives false.
    return projects && tw::holds_alternative<Case>(projects->action);
}

// The projects feature is asked to group exactly these imports.
bool groupsShared(const Feature::tabBar& tab, const std::vector<tw::UUID>& ids) {
    const auto* projects = tw::get_if<tw::TabBarReducer::projects>(&tab.action);
    const auto* grouped = projects ? tw::get_if<tw::ProjectsActions::groupSharedProjects>(&projects->action) : nullptr;
    // Vector equality checks length and order too, so the ids must come in the order in which the
    // imports were queued.
    return grouped && grouped->value == ids;
}

TEST(AppReducer, TwoImportsAndAFailureGoToTheGridAndAreGrouped) {
    AppRootFixture f;
    const tw::UUID first = tw::UUID::random(), second = tw::UUID::random();
    // The failure stands between the two imports so that the order of reports shows the waiting:
    // the first import is held until the second is known, and the failure overtakes it.
    f.imports.waiting = {tw::test::importedOutcome(first),
                         tw::test::failedOutcome("clip.mov", tw::MediaImportError::unsupportedVideo("clip.mov")),
                         tw::test::importedOutcome(second)};
    auto store = f.store(f.state(), /*exhaustive*/ false);
    store.send(changeTo(Flow::mainFlow), [](State& s) { s.set(State::appStateKey, Flow::mainFlow); });
    // Several imports: none opens its editor.
    for (int i = 0; i < 3; ++i)
        store.receive<Feature::importOutcome>([](const Feature::importOutcome& o) { return !o.shouldOpenEditor; }, nullptr);
    // The failed item has no project, so the group holds two ids for three outcomes.
    store.receive<Feature::tabBar>([&](const Feature::tabBar& t) { return groupsShared(t, {first, second}); }, nullptr);
    store.receive<Feature::drainFinished>();
    store.receive<Feature::pendingImportsChecked>();
    store.finish();
    // Each goes on as soon as it is known not to be alone: a failure at once, the first import with the second.
    EXPECT_EQ(f.seenAmong({"tabBar.projects.mediaImportStarted", "tabBar.projects.mediaImported",
                           "tabBar.projects.mediaImportFailed", "tabBar.projects.mediaImportFinished"}),
              (std::vector<std::string>{"tabBar.projects.mediaImportStarted", "tabBar.projects.mediaImportFailed",
                                        "tabBar.projects.mediaImported", "tabBar.projects.mediaImported",
                                        "tabBar.projects.mediaImportFinished"}));
    // Preparation belongs to the drain and not to the item: one call for three items.
    EXPECT_EQ(f.imports.prepared, 1);
    EXPECT_EQ(f.imports.previewFlags, (std::vector<bool>{true, true, true, true}))
        << "three items, then the empty answer; previews are made with no export on screen";
    EXPECT_FALSE(store.state().isDrainingImports());
    EXPECT_FALSE(store.state().hasPendingImports());
}

// The drain catches up with a hand-over still putting its files in: it waits
// for the rest instead of ending with what it has (one item would open alone
// in its editor, and the rest become a second group).
TEST(AppReducer, ADrainThatCatchesUpWithAHandOverWaitsForItsRestAndGroupsItWhole) {
    AppRootFixture f;
    const tw::UUID first = tw::UUID::random(), second = tw::UUID::random();
    f.imports.waiting = {tw::test::importedOutcome(first)};
    // Shared by both hooks below: the drain reads it through `handOverUnderWay`, and `whenEmpty`
    // lowers it.
    const auto queueing = std::make_shared<std::atomic<bool>>(true);
    // Has to be set before `f.store()`, which copies the function into the reducer; a later
    // assignment would not reach it.
    f.handOverUnderWay = [queueing] { return queueing->load(); };
    // The first time the drain finds the store empty, the hand-over puts its
    // last file in and ends: the drain only sees it if it asks again.
    f.imports.whenEmpty = [&, queueing](std::deque<tw::MediaImportOutcome>& waiting) {
        // Once the flag is down the hook adds nothing more, so the next empty answer can end the
        // drain.
        if (!queueing->load()) return;
        // The item goes in before the flag falls, so whoever reads false can count on finding it.
        // The current call still answers `nullopt`, though: a drain that looked at the flag only
        // after that answer would read false and stop with `first` alone.
        waiting.push_back(tw::test::importedOutcome(second));
        queueing->store(false);
    };
    auto store = f.store(f.state(), /*exhaustive*/ false);
    store.send(changeTo(Flow::mainFlow), [](State& s) { s.set(State::appStateKey, Flow::mainFlow); });
    // `first` was alone in the queue when it was taken, yet its outcome must already say that no
    // editor opens.
    for (int i = 0; i < 2; ++i)
        store.receive<Feature::importOutcome>([](const Feature::importOutcome& o) { return !o.shouldOpenEditor; }, nullptr);
    store.receive<Feature::tabBar>([&](const Feature::tabBar& t) { return groupsShared(t, {first, second}); }, nullptr);
    store.receive<Feature::drainFinished>();
    store.receive<Feature::pendingImportsChecked>();
    store.finish();
}

TEST(AppReducer, OneImportOpensItsEditorWithoutSwitchingTabs) {
    AppRootFixture f;
    f.imports.waiting = {tw::test::importedOutcome(tw::UUID::random())};
    auto store = f.store(f.state(), /*exhaustive*/ false);
    store.send(changeTo(Flow::mainFlow));
    // The import can be called a lone one only after a second request came back empty with no
    // hand-over under way; the fixture's unset `handOverUnderWay` stands for none.
    store.receive<Feature::importOutcome>([](const Feature::importOutcome& o) { return o.shouldOpenEditor; }, nullptr);
    store.receive<Feature::drainFinished>();
    store.receive<Feature::pendingImportsChecked>();
    store.finish();
}

// The projects are told the cause in the user's words: the importer's verdict
// on the media, or what the file system said when the file was moved in.
TEST(AppReducer, AFailureReachesTheProjectsNamedByItsCause) {
    using tw::ImportFailureKind;
    const auto fileError = [](int error) { return tw::FileError::fromErrno(error, "move", "/home/u/Documents/a"); };
    // The kind cannot be read off the error's name: `unsupportedVideo` is expected as `damaged`,
    // `unreadableImage` as `unsupported`. A full disk and a used-up quota share `noSpace`, a
    // denied permission and a read-only file system share `cannotWrite`, and `EIO` or a default
    // `FileError` fall to `other`.
    const std::vector<std::pair<tw::MediaImportFailure, ImportFailureKind>> cases{
        {tw::MediaImportError::unreadableImage("a.jpg"), ImportFailureKind::unsupported},
        {tw::MediaImportError::unsupportedVideo("a.jpg"), ImportFailureKind::damaged},
        {fileError(ENOSPC), ImportFailureKind::noSpace},
        {fileError(EDQUOT), ImportFailureKind::noSpace},
        {fileError(EACCES), ImportFailureKind::cannotWrite},
        {fileError(EROFS), ImportFailureKind::cannotWrite},
        {fileError(EIO), ImportFailureKind::other},
        {tw::FileError{}, ImportFailureKind::other},
    };
    for (const auto& [error, kind] : cases) {
        SCOPED_TRACE(tw::describe(error));
        AppRootFixture f;
        auto store = f.store(f.state(), /*exhaustive*/ false);
        // The outcome is sent by hand, without a drain, so the mapping is tested apart from the
        // queue.
        store.send(Action{Feature::importOutcome{tw::test::failedOutcome("a.jpg", error), true}});
        store.receive<Feature::tabBar>(
            [&](const Feature::tabBar& t) {
                const auto& projects = tw::get<tw::TabBarReducer::projects>(t.action);
                const auto* failed = tw::get_if<tw::ProjectsActions::mediaImportFailed>(&projects.action);
                return failed && failed->fileName == "a.jpg" && failed->kind == kind;
            },
            nullptr);
        store.finish();
    }
}

// A hand-over whose every file failed queues nothing, so no drain ends with its alert.
TEST(AppReducer, FailuresWaitingWithNothingToDrainAreShownOnceInTheMainFlow) {
    AppRootFixture f;
    // The failures are planted in the state before the store is made, as no action of this test
    // would put them there.
    State state = f.state();
    state.modify(State::tabBarKey, [](auto& t) {
        t.modify(tw::TabBarReducer::State::projectsKey, [](auto& p) {
            p.set(tw::ProjectsReducer::State::pendingImportFailuresKey, tw::ImportFailures{{"notes.txt"}, {}, {}});
        });
    });
    auto store = f.store(state, /*exhaustive*/ false);
    store.send(Action{Feature::pendingImportsChecked{false}});
    EXPECT_TRUE(f.seenAmong({"tabBar.projects.mediaImportFinished"}).empty()) << "the splash is still up";

    // Entering the main flow has to bring the finish by itself; the test sends nothing more.
    store.send(Action{Feature::changeAppState{Flow::mainFlow}});
    store.receive<Feature::tabBar>(isProjectsCase<tw::ProjectsActions::mediaImportFinished>, nullptr);
    store.finish();
    EXPECT_TRUE(store.state().tabBar().projects().importFailureAlert().has_value());
}

// The steps share one state, so their order matters: what one step leaves behind is what the next
// one checks.
TEST(AppReducer, ChecksOutsideTheMainFlowOrDuringADrainStartNoDrain) {
    AppRootFixture f;
    State state = f.state();
    const Feature feature = f.feature();
    (void)feature.reduceOwn(state, Action{Feature::pendingImportsChecked{true}});
    // The find is remembered during the splash, although no drain may start yet.
    EXPECT_TRUE(state.hasPendingImports());
    EXPECT_FALSE(state.isDrainingImports());
    (void)feature.reduceOwn(state, Action{Feature::drainPendingImports{}});
    EXPECT_FALSE(state.isDrainingImports()) << "the splash is still up";

    // Set directly and not through `changeAppState`, so that each flag can be tried alone.
    state.set(State::appStateKey, Flow::mainFlow);
    state.set(State::isDrainingImportsKey, true);
    (void)feature.reduceOwn(state, Action{Feature::pendingImportsChecked{false}});
    // The true comes from the first step; the false just reduced did not overwrite it.
    EXPECT_TRUE(state.hasPendingImports()) << "a result during a drain is dropped";

    state.set(State::isDrainingImportsKey, false);
    state.modify(State::tabBarKey, [](auto& t) {
        // Another tab is chosen here so that the last check can see the switch back to the
        // projects.
        t.set(tw::TabBarReducer::State::selectedTabKey, tw::TabPage::profile);
        t.modify(tw::TabBarReducer::State::projectsKey,
                 [](auto& p) { p.set(tw::ProjectsReducer::State::filesImportKey, tw::FilesImportStatus{}); });
    });
    (void)feature.reduceOwn(state, Action{Feature::pendingImportsChecked{true}});
    EXPECT_FALSE(state.isDrainingImports()) << "a copy from Files runs; its end starts the drain";
    state.modify(State::tabBarKey, [](auto& t) {
        t.modify(tw::TabBarReducer::State::projectsKey,
                 [](auto& p) { p.set(tw::ProjectsReducer::State::filesImportKey, std::nullopt); });
    });
    (void)feature.reduceOwn(state, Action{Feature::drainPendingImports{}});
    // Main flow, no running drain and no copy from Files: with the three met, the same action that
    // was refused above now starts the drain.
    EXPECT_TRUE(state.isDrainingImports());
    EXPECT_EQ(state.tabBar().selectedTab(), tw::TabPage::projects) << "the grid is shown while imports arrive";
}

} // namespace
