#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsListCases.h"
#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsNoticeQueue.h"

#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsBatchFlows.h"
#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsNavigationEffects.h"
#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsPersistenceEffects.h"
#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsPreviewEffects.h"
#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsStoreNotice.h"
#include "Platform/Dependencies/DateGenerator.h"
#include "Platform/Dependencies/UUIDGenerator.h"

#include <algorithm>

namespace tw::projects_cases {

using Effect_ = Effect<Action>;

Effect_ handle(State&, const pa::onAppear&) { return Effect_::send(Action{pa::sort{}}); }

Effect_ handle(State& state, const pa::loadProjects&) { return loadProjectsEffect(state.projectSort()); }

Effect_ handle(State& state, const pa::projectsLoaded& loaded) {
    // The grid shows tiles, never the full-size previews the store holds.
    state.set(State::projectsKey, downscaledPreviews(loaded.value));
    state.set(State::hasLoadedProjectsKey, true);
    return loadingFinishedAfter(kLoadingFinishedAfterLoad);
}

// Decoded, a project's two stills are tens of megabytes (a 4K clip's frame in
// floats is 130 MB), and only an editor that opens the project needs them,
// reading them again as it does after a launch. Kept in the list, every
// project opened in the session stayed that much larger until quit. Only
// pictures the store has written are let go: a listed project that holds
// other ones since (a newer edit on its way) keeps them.
Effect_ handle(State& state, const pa::stillsStored& stored) {
    const auto storedOriginal = [&](const ProjectData& project) {
        return stored.originalFile && stored.original && project.originalImage == stored.original;
    };
    const auto storedResized = [&](const ProjectData& project) {
        return stored.resizedFile && stored.resized && project.resizedImage == stored.resized;
    };
    if (std::ranges::none_of(state.projects(), [&](const ProjectData& project) {
            return project.id == stored.projectID && (storedOriginal(project) || storedResized(project));
        }))
        return Effect_::none();
    state.modify(State::projectsKey, [&](std::vector<ProjectData>& projects) {
        for (ProjectData& project : projects) {
            if (project.id != stored.projectID) continue;
            if (storedOriginal(project)) {
                project.originalImage = nullptr;
                project.unreadOriginal = stored.originalFile;
            }
            if (storedResized(project)) {
                project.resizedImage = nullptr;
                project.unreadResized = stored.resizedFile;
            }
        }
    });
    return Effect_::none();
}

Effect_ handle(State& state, const pa::batchesLoaded& loaded) {
    state.set(State::batchesKey, loaded.value);
    state.set(State::hasLoadedBatchesKey, true);
    if (!state.hasLoadedProjects()) return Effect_::none();
    const auto before = state.batches();
    projects_batch::pruneBatchGroups(state);
    Effect_ store = state.batches() == before ? Effect_::none() : projects_batch::batchWorkEffect(state);
    return Effect_::merge(std::move(store), projects_batch::loadDeferredSharedClipIDs(state));
}

Effect_ handle(State& state, const pa::loadingFinished&) {
    state.set(State::isLoadingKey, false);
    state.set(State::isOpeningProjectKey, false);
    state.set(State::pickerSelectionKey, {});
    state.set(State::originalVideoDownloadKey, std::nullopt);
    state.set(State::pickerImportStatusKey, std::nullopt);
    if (auto held = state.heldImportFailures()) {
        state.set(State::heldImportFailuresKey, std::nullopt);
        projects_batch::presentImportFailures(*held, state);
    }
    return Effect_::none();
}

Effect_ handle(State& state, const pa::sort&) {
    const ProjectSort sort = state.projectSort();
    state.modify(State::projectsKey, [&](std::vector<ProjectData>& projects) { sort.sort(projects); });
    return Effect_::none();
}

Effect_ handle(State& state, const pa::setSortType& chosen) {
    state.modify(State::projectSortKey, [&](ProjectSort& sort) { sort.sortBy = chosen.value; });
    return sortEffect();
}

Effect_ handle(State& state, const pa::setSortOrder& chosen) {
    state.modify(State::projectSortKey, [&](ProjectSort& sort) { sort.order = chosen.value; });
    return sortEffect();
}

Effect_ handle(State&, const pa::saveProject& save) { return saveProjectEffect(save.value); }

Effect_ handle(State& state, const pa::saveProjects&) { return saveProjectsEffect(state.projects()); }

Effect_ handle(State&, const pa::deleteProject& remove) { return deleteProjectEffect(remove.value); }

Effect_ handle(State& state, const pa::projectDeleted& deleted) {
    state.modify(State::projectsKey, [&](std::vector<ProjectData>& projects) {
        std::erase_if(projects, [&](const ProjectData& p) { return p.id == deleted.value; });
    });
    state.modify(State::selectedProjectIDsKey, [&](std::set<UUID>& ids) { ids.erase(deleted.value); });
    if (!state.batchGroup(deleted.value)) return Effect_::none();
    projects_batch::pruneBatchGroups(state);
    return projects_batch::batchWorkEffect(state);
}

Effect_ handle(State& state, const pa::libraryUnavailable& unavailable) {
    const bool isNew = !state.libraryProblem();
    state.set(State::libraryProblemKey, unavailable.value);
    if (isNew) showNotice(state, libraryUnavailableNotice(unavailable.value));
    return Effect_::none();
}

// Told once per record: a list loaded again with the same damage says nothing new.
Effect_ handle(State& state, const pa::unreadableProjectsFound& found) {
    const std::set<UUID> ids(found.value.begin(), found.value.end());
    const auto& known = state.unreadableProjectIDs();
    const bool anyNew = std::ranges::any_of(ids, [&](const UUID& id) { return !known.contains(id); });
    if (ids == known) return Effect_::none();
    state.set(State::unreadableProjectIDsKey, ids);
    if (anyNew) showNotice(state, unreadableProjectsNotice(ids.size()));
    return Effect_::none();
}

Effect_ handle(State& state, const pa::copyProject& copy) {
    ProjectData duplicate = copy.value.makeCopy(dependency<UUIDKey>()(), dependency<DateKey>()());
    state.modify(State::projectsKey, [&](std::vector<ProjectData>& projects) { projects.push_back(duplicate); });
    return copyProjectEffect(std::move(duplicate));
}

Effect_ handle(State& state, const pa::versionUpdate& update) {
    if (update.value) state.set(State::whatIsNewKey, State::WhatIsNew(WhatIsNewReducer::State{}));
    return Effect_::none();
}

} // namespace tw::projects_cases
