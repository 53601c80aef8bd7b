#include "App/Root/AppReducer.h"
#include "App/Root/ImportURL.h"
#include "Common/Utils/MediaImport/ImportFailureCause.h"
#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsGridQueries.h"

#include "Platform/Architecture/CasePath.h"

#include <chrono>
#include <optional>
#include <thread>
#include <utility>

namespace tw {

namespace {

using Feature = AppReducer;
using State = Feature::State;
using Action = Feature::Action;

Action toProjects(ProjectsReducer::Action action) {
    return Action{Feature::tabBar{TabBarReducer::Action{TabBarReducer::projects{std::move(action)}}}};
}

bool isFilesCopyFinished(const Action& action) {
    const auto* tab = extract<Feature::tabBar>(action);
    if (!tab) return false;
    const auto* projects = extract<TabBarReducer::projects>(tab->action);
    if (!projects) return false;
    const auto* files = extract<ProjectsActions::filesImport>(projects->action);
    return files && is<FilesImportActions::copyFinished>(files->action);
}

void selectProjectsTab(State& state) {
    state.modify(State::tabBarKey,
                 [](TabBarReducer::State& tab) { tab.set(TabBarReducer::State::selectedTabKey, TabPage::projects); });
}

// A moment for a hand-over still queueing to put its next file in, cut short by quitting.
void waitForHandOver(const std::stop_token& stop) {
    for (int i = 0; i < 5 && !stop.stop_requested(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

} // namespace

Effect<Action> AppReducer::reduceImports(State& state, const Action& action) const {
    if (const auto* opened = extract<Feature::openURL>(action)) {
        const auto identifier = bundleIdentifier ? bundleIdentifier : Bundle::main().infoString("CFBundleIdentifier");
        if (!isImportURL(opened->url, identifier)) return Effect<Action>::none();
        state.set(State::hasPendingImportsKey, true);
        return Effect<Action>::send(Action{checkPendingImports{}});
    }
    if (is<Feature::checkPendingImports>(action)) {
        auto client = mediaImport();
        return Effect<Action>::run([client](Send<Action> send, std::stop_token stop) {
            const bool has = client.hasPending();
            if (!stop.stop_requested()) send(Action{pendingImportsChecked{has}});
        });
    }
    if (const auto* checked = extract<Feature::pendingImportsChecked>(action)) {
        // A drain under way has taken what the check saw; its own end checks again.
        if (state.isDrainingImports()) return Effect<Action>::none();
        state.set(State::hasPendingImportsKey, checked->value);
        // Found during the splash, the onboarding or a copy from Files, they wait.
        if (state.appState() != AppState::mainFlow || state.tabBar().projects().filesImport())
            return Effect<Action>::none();
        if (checked->value) return Effect<Action>::send(Action{drainPendingImports{}});
        // Files a hand-over could not queue have no drain to end with their alert: they are shown now.
        if (state.tabBar().projects().pendingImportFailures() != ImportFailures{})
            return Effect<Action>::send(toProjects(ProjectsReducer::Action{ProjectsActions::mediaImportFinished{}}));
        return Effect<Action>::none();
    }
    if (isFilesCopyFinished(action)) return Effect<Action>::send(Action{drainPendingImports{}});
    if (is<Feature::drainPendingImports>(action)) {
        if (state.appState() != AppState::mainFlow || state.isDrainingImports()) return Effect<Action>::none();
        state.set(State::isDrainingImportsKey, true);
        const auto& projects = state.tabBar().projects();
        if (projects.path().empty() && !isBusyOrPresenting(projects)) selectProjectsTab(state);
        const bool makesPreviews = !exportPresentation(state.tabBar().projects());
        auto client = mediaImport();
        return Effect<Action>::run([client, makesPreviews, handOver = handOverUnderWay](Send<Action> send,
                                                                                        std::stop_token stop) {
            send(toProjects(ProjectsReducer::Action{ProjectsActions::mediaImportStarted{}}));
            client.prepareDrain();
            // Each item goes to the projects as soon as it is saved, so a drain
            // of many holds one at a time. Only the first waits: alone, it opens
            // in its editor; with others, all are grouped and shown in the grid.
            std::optional<MediaImportOutcome> first;
            std::vector<UUID> ids;
            // Quitting stops the drain between items; what is left waits in the store for the next launch.
            while (!stop.stop_requested()) {
                // Looked at before the store is asked: a hand-over that ends
                // after this look had queued its files before it ended.
                const bool filling = handOver && handOver();
                auto next = client.importNext(makesPreviews);
                if (!next) {
                    if (!filling) break;
                    waitForHandOver(stop);
                    continue;
                }
                const auto* media = next->importedMedia();
                if (!media) {
                    send(Action{importOutcome{std::move(*next), false}});
                    continue;
                }
                ids.push_back(media->project.id);
                if (ids.size() == 1) {
                    first = std::move(next);
                    continue;
                }
                if (first) send(Action{importOutcome{*std::exchange(first, std::nullopt), false}});
                send(Action{importOutcome{std::move(*next), false}});
            }
            if (stop.stop_requested()) return;
            if (first) send(Action{importOutcome{std::move(*first), ids.size() == 1}});
            if (ids.size() >= 2) send(toProjects(ProjectsReducer::Action{ProjectsActions::groupSharedProjects{ids}}));
            send(Action{drainFinished{}});
        });
    }
    if (const auto* result = extract<Feature::importOutcome>(action)) {
        if (const auto* media = result->outcome.importedMedia()) {
            if (!result->shouldOpenEditor) selectProjectsTab(state);
            return Effect<Action>::send(
                toProjects(ProjectsReducer::Action{ProjectsActions::mediaImported{*media, result->shouldOpenEditor}}));
        }
        const auto* failed = result->outcome.failure();
        auto failure = Effect<Action>::send(toProjects(
            ProjectsReducer::Action{ProjectsActions::mediaImportFailed{failed->fileName, importFailureKind(failed->error)}}));
        // Refused because the store is out of use: the projects feature learns
        // why, so it names that cause once rather than each file's failure.
        const auto* store = std::get_if<ProjectStoreError>(&failed->error);
        const auto* problem = store ? store->as<ProjectLibraryProblem>() : nullptr;
        if (!problem) return failure;
        return Effect<Action>::concatenate(
            Effect<Action>::send(toProjects(ProjectsReducer::Action{ProjectsActions::libraryUnavailable{*problem}})),
            std::move(failure));
    }
    if (is<Feature::drainFinished>(action)) {
        state.set(State::isDrainingImportsKey, false);
        state.set(State::hasPendingImportsKey, false);
        // What arrived while the drain ran is picked up by the next check.
        return Effect<Action>::merge(
            Effect<Action>::send(toProjects(ProjectsReducer::Action{ProjectsActions::mediaImportFinished{}})),
            Effect<Action>::send(Action{checkPendingImports{}}));
    }
    return Effect<Action>::none();
}

} // namespace tw
