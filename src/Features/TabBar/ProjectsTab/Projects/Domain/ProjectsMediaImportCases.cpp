#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsMediaImportCases.h"

#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsBatchFlows.h"
#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsGridQueries.h"
#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsNavigationEffects.h"
#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsStoreNotice.h"

#include <algorithm>

namespace tw::projects_cases {

namespace {

using Effect_ = Effect<Action>;
using CancelID = ProjectsReducer::CancelID;

Effect_ sendSort() { return Effect_::send(Action{pa::sort{}}); }

Effect_ openImported(State& state, const ImportedMedia& media) {
    state.set(State::hasOpenedImportedProjectKey, true);
    state.set(State::isImportingMediaKey, false);
    state.set(State::isLoadingKey, true);
    // Failures of the rest of the run wait until the editor is up.
    state.set(State::heldImportFailuresKey, state.heldImportFailures().value_or(ImportFailures{}));
    const ProjectData& project = media.project;
    if (!state.path().empty()) return Effect_::merge(sendSort(), openProjectClosingEditor(project, state));
    if (project.type.isVideo())
        return Effect_::merge(sendSort(), Effect_::send(Action{pa::navigateToVideoFilter{project.type.url(), project}}));
    if (media.image)
        return Effect_::merge(sendSort(), Effect_::send(Action{pa::navigateToImageFilter{BitmapImage{media.image}, project}}));
    // The importer keeps photos at their preview's size; the editor reads the photo as from the grid.
    return Effect_::merge(sendSort(), loadStillEffect(project));
}

} // namespace

Effect_ handle(State& state, const pa::mediaImportStarted&) {
    state.set(State::hasOpenedImportedProjectKey, false);
    if (!isEditorOpenOrBusy(state)) state.set(State::isImportingMediaKey, true);
    return Effect_::none();
}

Effect_ handle(State& state, const pa::mediaImported& imported) {
    const ImportedMedia& media = imported.value;
    const ProjectData& project = media.project;
    if (std::ranges::none_of(state.projects(), [&](const ProjectData& p) { return p.id == project.id; }))
        state.modify(State::projectsKey, [&](std::vector<ProjectData>& projects) { projects.insert(projects.begin(), project); });
    if (exportPresentation(state)) {
        if (media.isPreviewDeferred)
            state.modify(State::deferredImportPreviewsKey,
                         [&](State::DeferredPreviews& previews) { previews[project.id] = media.originalFileName; });
        return sendSort();
    }
    if (imported.shouldOpenEditor) {
        if (!state.hasOpenedImportedProject() && !isBusyOrPresenting(state)) return openImported(state, media);
        state.set(State::importBannerKey, ImportBanner{project, media.originalFileName});
        return Effect_::merge(sendSort(), importBannerTimerEffect());
    }
    if (!state.hasOpenedImportedProject()) {
        state.set(State::hasOpenedImportedProjectKey, true);
        return Effect_::merge(sendSort(), closeOpenEditor(state));
    }
    return sendSort();
}

Effect_ handle(State& state, const pa::mediaImportFailed& failed) {
    state.modify(State::pendingImportFailuresKey, [&](ImportFailures& failures) {
        failures.add(failed.kind, failed.fileName);
    });
    return Effect_::none();
}

Effect_ handle(State& state, const pa::mediaImportFinished&) {
    const ImportFailures failures = state.pendingImportFailures();
    // With the store out of use every hand-over was refused for that one cause.
    const bool refused =
        (!failures.unsupported.empty() || !failures.other.empty() || !failures.noSpace.empty()) && refusesImport(state);
    if (!refused) projects_batch::presentImportFailures(failures, state);
    state.set(State::pendingImportFailuresKey, ImportFailures{});
    state.set(State::isImportingMediaKey, false);
    return Effect_::none();
}

Effect_ handle(State& state, const pa::deferredImportPreviewLoaded& loaded) {
    const auto& projects = state.projects();
    auto found = std::ranges::find(projects, loaded.projectID, &ProjectData::id);
    if (found == projects.end()) return Effect_::none();
    const auto index = static_cast<std::size_t>(found - projects.begin());
    if (loaded.value) {
        state.modify(State::projectsKey, [&](std::vector<ProjectData>& list) {
            ProjectData& project = list[index];
            if (!project.previewImage) project.previewImage = loaded.value->thumbnail;
            if (!project.videoDuration) project.videoDuration = loaded.value->duration;
        });
        return Effect_::send(Action{pa::saveProject{state.projects()[index]}});
    }
    // No preview could be made: the clip is not usable, so it goes again.
    const ProjectData removed = *found;
    state.modify(State::projectsKey, [&](std::vector<ProjectData>& list) { list.erase(list.begin() + static_cast<std::ptrdiff_t>(index)); });
    ImportFailures alert = state.importFailureAlert().value_or(ImportFailures{});
    alert.unsupported.push_back(loaded.fileName);
    state.set(State::importFailureAlertKey, std::move(alert));
    return Effect_::send(Action{pa::deleteProject{removed}});
}

Effect_ handle(State& state, const pa::importFailureAlertDismissed&) {
    state.set(State::importFailureAlertKey, std::nullopt);
    return Effect_::none();
}

Effect_ handle(State& state, const pa::importBannerTapped&) {
    const auto banner = state.importBanner();
    if (!banner || exportPresentation(state)) return Effect_::none();
    state.set(State::importBannerKey, std::nullopt);
    return Effect_::merge(Effect_::cancel(CancelID::importBanner), openProjectClosingEditor(banner->project, state));
}

Effect_ handle(State& state, const pa::importBannerDismissed&) {
    state.set(State::importBannerKey, std::nullopt);
    return Effect_::cancel(CancelID::importBanner);
}

} // namespace tw::projects_cases
