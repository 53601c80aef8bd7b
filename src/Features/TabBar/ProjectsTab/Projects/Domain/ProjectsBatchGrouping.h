#pragma once

#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsReducer.h"

#include <cstddef>
#include <vector>

namespace tw {

// Where the projects of a finished batch import go: into the batch the
// import was for, up to its member limit, or into new batches of one media
// kind each. Also the clips handed over from outside, prepared in the
// background, and the list of those whose preparation has not finished yet,
// kept in the user defaults so a later launch resumes it.
struct ProjectsBatchGrouping {
    // Ends the batch import on record: groups what it made, opens the new
    // batch (or the one project) when `opensEditor` and nothing is on screen,
    // and hands its failures on. Nothing without an import record.
    static Effect<ProjectsReducer::Action> groupImportedProjects(ProjectsReducer::State& state, bool opensEditor);
    // Appends the imported projects of the batch's kind while it has room;
    // the rest stay loose, reported by a notice.
    static Effect<ProjectsReducer::Action> addImportedToBatch(const std::vector<ProjectData>& projects,
                                                              std::size_t batchIndex, ProjectsReducer::State& state);
    // Projects made by the drain of pending imports, grouped like an import's.
    static Effect<ProjectsReducer::Action> groupSharedProjects(const std::vector<UUID>& ids,
                                                               ProjectsReducer::State& state);
    // Drops deferred clips whose project is gone and prepares the others
    // again, under CancelID::deferredClipPreparation.
    static Effect<ProjectsReducer::Action> resumeDeferredSharedClips(ProjectsReducer::State& state);
    // batchImportItemPrepared for each clip in turn; batchImportFinished
    // after the last one when `finishesImport`.
    static Effect<ProjectsReducer::Action> prepareClips(std::vector<ProjectData> clips, bool finishesImport);
};

namespace projects_cases {
Effect<ProjectsReducer::Action> handle(ProjectsReducer::State& state, const ProjectsActions::groupSharedProjects&);
} // namespace projects_cases

} // namespace tw
