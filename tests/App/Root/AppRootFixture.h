#pragma once

#include "App/Root/AppReducer.h"
#include "Persistence/BatchGroups/InMemoryBatchGroupsRepository.h"
#include "Persistence/Presets/PresetsRepositoryKey.h"
#include "Platform/Architecture/CaseName.h"
#include "Platform/Architecture/TestFailureReporter.h"
#include "Platform/Architecture/TestStore.h"
#include "Platform/Foundation/FileIO.h"
#include "Support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <mutex>

namespace tw::test {

// Projects as the store would give them, or a failure.
class ListedProjects final : public ProjectsRepositoryProtocol {
public:
    std::vector<ProjectData> projects;
    bool fails = false;
    std::optional<ProjectLibraryProblem> outOfUse; // every fetch fails with it when set
    std::vector<UUID> unreadable;
    // Mutable because fetching is const; failed attempts are counted too.
    mutable int fetches = 0;
    ProjectStoreResult<std::vector<ProjectData>> fetchProjects() const override {
        ++fetches;
        // Checked first, so `fails` wins when `outOfUse` is set as well.
        if (fails) return std::unexpected(ProjectStoreError(ProjectPersistenceError::invalidStoredProjectType));
        if (outOfUse) return std::unexpected(ProjectStoreError(*outOfUse));
        return projects;
    }
    ProjectStoreResult<ProjectsListing> fetchListing(bool) const override {
        // Goes through `fetchProjects`, so a listing is counted and fails in the same way;
        // `unreadable` is reported only when the fetch succeeds. The flag passed in makes no
        // difference.
        auto listed = fetchProjects();
        if (!listed) return std::unexpected(listed.error());
        return ProjectsListing{std::move(*listed), unreadable};
    }
    // The writes succeed without keeping anything, so `projects` stays as the test set it.
    ProjectStoreResult<void> saveProject(const ProjectData&) const override { return {}; }
    ProjectStoreResult<void> saveBatchEdits(const std::vector<ProjectData>&) const override { return {}; }
    ProjectStoreResult<void> storePreviewData(const Bytes&, const UUID&) const override { return {}; }
    ProjectStoreResult<void> deleteProject(const ProjectData&) const override { return {}; }
    void cleanUpOrphanedFiles() const override {}
};

// Parked items handed out one by one, as the importer would.
struct ParkedImports {
    // Taken by each call of the client. Tests do without it: they fill the fields before the store
    // runs and read them after `finish()`.
    std::mutex lock;
    std::deque<MediaImportOutcome> waiting;
    // One entry per request, including those that found nothing.
    std::vector<bool> previewFlags;
    int prepared = 0;
    // Called, under the lock, each time an item is asked for and none waits.
    std::function<void(std::deque<MediaImportOutcome>&)> whenEmpty;

    MediaImportClient client() {
        return MediaImportClient{
            .hasPending = [this] { const std::lock_guard g(lock); return !waiting.empty(); },
            .prepareDrain = [this] { const std::lock_guard g(lock); ++prepared; },
            .importNext = [this](bool previews) -> std::optional<MediaImportOutcome> {
                const std::lock_guard g(lock);
                // Noted before the queue is looked at, so three items leave four entries, the last
                // for the empty answer.
                previewFlags.push_back(previews);
                if (waiting.empty()) {
                    // What the hook adds is not handed out by this call, which still answers
                    // `nullopt`; the caller gets it by asking again.
                    if (whenEmpty) whenEmpty(waiting);
                    return std::nullopt;
                }
                // Moved out first, as `pop_front` destroys the element.
                auto next = std::move(waiting.front());
                waiting.pop_front();
                return next;
            }};
    }
};

inline MediaImportOutcome importedOutcome(const UUID& id) {
    return {MediaImportOutcome::imported{ImportedMedia{ProjectData::make(ProjectType::image("a.jpg"), id), "a.jpg", {}, false}}};
}
inline MediaImportOutcome failedOutcome(std::string name, MediaImportFailure error) {
    return {MediaImportOutcome::failed{std::move(name), std::move(error)}};
}

struct AppRootFixture {
    using Feature = AppReducer;
    using State = Feature::State;
    using Action = Feature::Action;

    // Declared before `defaults`, whose file lies in it: members are built in this order and
    // destroyed in reverse, so the directory outlives its user.
    TemporaryDirectory home;
    UserDefaults defaults{home / "defaults.json"};
    std::shared_ptr<ListedProjects> projects = std::make_shared<ListedProjects>();
    std::shared_ptr<InMemoryBatchGroupsRepository> groups = std::make_shared<InMemoryBatchGroupsRepository>();
    // Stand in for `groups` and the test presets store when set.
    std::shared_ptr<BatchGroupsRepositoryProtocol> storedGroups;
    std::shared_ptr<PresetsRepositoryProtocol> presets;
    ParkedImports imports;
    Date today = Date::fromSecondsSince1970(1798156800); // 2026-12-25 00:00 UTC

    Bundle bundle(std::optional<std::string> version = "0.1.0") {
        Json info = Json::object();
        info["CFBundleIdentifier"] = "app.tintwell.Tintwell";
        // Without a version the key is left out, not written empty, so the fallback for a missing
        // version is what gets tested.
        if (version) info["CFBundleShortVersionString"] = *version;
        const auto root = home / "resources";
        // Does nothing when the directory exists, so a test may build the bundle again;
        // `Info.json` is then replaced.
        std::filesystem::create_directories(root);
        EXPECT_TRUE(writeFileAtomically(root / "Info.json", info.dump()));
        return Bundle(root);
    }
    // Acts as a launch on `defaults`, since constructing the state records the version there. A
    // second call with the same version would find 0.1.0 stored and no longer count as updated.
    State state(std::optional<std::string> version = "0.1.0") {
        return State(defaults, bundle(version),
                     TabBarReducer::State(ProjectsReducer::State(defaults), SettingsReducer::State(defaults, {}, "user")));
    }
    // What the root's drain asks of opened files still being queued; none: never.
    std::function<bool()> handOverUnderWay;
    Feature feature() const {
        Feature f;
        // Empty functions, so the splash prepares nothing in a test.
        f.splashPreparation = {[](bool) {}, [] {}};
        f.bundleIdentifier = "app.tintwell.Tintwell";
        f.handOverUnderWay = handOverUnderWay;
        return f;
    }

    // The root's own fields and the few child fields its reduce writes.
    static bool same(const State& a, const State& b) {
        const auto& pa = a.tabBarStorage_.value.projectsStorage_.value;
        const auto& pb = b.tabBarStorage_.value.projectsStorage_.value;
        return a.appStateStorage_ == b.appStateStorage_ && a.passToMainStorage_ == b.passToMainStorage_ &&
               a.isRemoteConfigReadyStorage_ == b.isRemoteConfigReadyStorage_ &&
               a.isVersionUpdatedStorage_ == b.isVersionUpdatedStorage_ &&
               a.hasPendingImportsStorage_ == b.hasPendingImportsStorage_ &&
               a.isDrainingImportsStorage_ == b.isDrainingImportsStorage_ &&
               a.onboardingStorage_.value.has_value() == b.onboardingStorage_.value.has_value() &&
               a.tabBarStorage_.value.selectedTabStorage_ == b.tabBarStorage_.value.selectedTabStorage_ &&
               a.tabBarStorage_.value.isVersionUpdateStorage_ == b.tabBarStorage_.value.isVersionUpdateStorage_ &&
               pa.projectsStorage_ == pb.projectsStorage_ && pa.hasLoadedProjectsStorage_ == pb.hasLoadedProjectsStorage_;
    }

    // Every action the root reduced, by case, with the tab bar's and the
    // projects feature's own cases spelled out: "tabBar.projects.versionUpdate".
    std::shared_ptr<std::vector<std::string>> seen = std::make_shared<std::vector<std::string>>();
    // Follows the nesting as far as the projects feature: an import there gives
    // `tabBar.projects.mediaImported`, while an action of the tab bar's own stops at
    // `tabBar.receivedVersionUpdate`. The projects' `exportAction` is spelled `export`.
    static std::string spelled(const Action& action) {
        std::string name(caseNameOf(action));
        if (const auto* tab = std::get_if<Feature::tabBar>(&action)) {
            name += "." + std::string(caseNameOf(tab->action));
            if (const auto* projects = std::get_if<TabBarReducer::projects>(&tab->action))
                name += "." + std::string(caseNameOf(projects->action));
        }
        return name;
    }
    // The names seen, in order, among those asked for.
    std::vector<std::string> seenAmong(std::initializer_list<std::string_view> names) const {
        std::vector<std::string> out;
        for (const auto& n : *seen)
            for (auto wanted : names)
                if (n == wanted) out.push_back(n);
        return out;
    }

    TestStore<State, Action> store(State initial, bool exhaustive = true) {
        TestStoreOptions<State> options;
        options.equal = same;
        options.exhaustive = exhaustive;
        options.dependencies = [this](DependencyValues& d) {
            d.set<ProjectsRepositoryKey>(projects);
            d.set<BatchGroupsRepositoryKey>(storedGroups ? storedGroups : groups);
            // Left alone when unset, so the key's own test value applies.
            if (presets) d.set<PresetsRepositoryKey>(presets);
            d.set<MediaImportClient>(imports.client());
            d.set<DateKey>(DateGenerator::constant(today));
            // A fixed calendar keeps the day key of `today` at 20261225 whatever the machine's
            // time zone.
            d.set<CalendarKey>(Calendar::fixedOffset(0));
        };
        // The reducer is copied here, so later changes to the fixture's `handOverUnderWay` do not
        // reach it; the log is shared and can be read while the store runs.
        Reducer<State, Action> recording([f = feature(), log = seen](State& s, const Action& a) {
            // Logged before reducing, so actions that change nothing, or that the test skips, are
            // listed as well.
            log->push_back(spelled(a));
            return f.reduce(s, a);
        });
        return TestStore<State, Action>(std::move(initial), std::move(recording), std::move(options));
    }
};

// The variable exists for its initializer, which installs the reporter at program start; being
// inline, it is initialized once however many test files include the header.
inline const bool appRootReporterInstalled = [] {
    setDefaultTestFailureReporter([](const std::string& message, const std::source_location& at) {
        // Reports at the location handed in and not at this line, so a failure points to where it
        // was raised.
        ADD_FAILURE_AT(at.file_name(), static_cast<int>(at.line())) << message;
    });
    return true;
}();

} // namespace tw::test
