#pragma once

// The effects through which the projects feature reads and writes the project
// store. Failures are printed and reported, and send nothing: the list keeps
// what it showed. None of them is cancellable; each runs to its end.

#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsReducer.h"

#include <cstdint>
#include <vector>

namespace tw {

// projectsLoaded with the list sorted by `sort`, unreadableProjectsFound when
// some records could not be read, then batchesLoaded; when the projects cannot be read, no batches either, and
// libraryUnavailable when the store itself is out of use.
Effect<ProjectsReducer::Action> loadProjectsEffect(ProjectSort sort);
// projectSaved on success.
Effect<ProjectsReducer::Action> saveProjectEffect(ProjectData project);
// saveProject for each, in order, then loadProjects (also for none).
Effect<ProjectsReducer::Action> saveProjectsEffect(std::vector<ProjectData> projects);
// projectDeleted with the id on success.
Effect<ProjectsReducer::Action> deleteProjectEffect(ProjectData project);
// deleteProject for each, in order.
Effect<ProjectsReducer::Action> deleteProjectsEffect(std::vector<ProjectData> projects);
// sort.
Effect<ProjectsReducer::Action> sortEffect();
// sort, then saveProject with the copy.
Effect<ProjectsReducer::Action> copyProjectEffect(ProjectData copy);
// Stores the rendered thumbnail as the project's preview (opaque over black,
// JPEG at 0.8); failures are ignored. Sends nothing.
Effect<ProjectsReducer::Action> storeBatchThumbnailEffect(UUID id, BitmapImage image);
// After a write through the batch writer: editsStoreChecked with why edits
// are held unwritten, sent only when some are or were until now (`wereHeld`).
void checkHeldEdits(const Send<ProjectsReducer::Action>& send, bool wereHeld);

// Saves a clip a batch import prepared late: when the user edited it
// meanwhile, as a batch edit numbered `generation`; else a plain save.
// deferredClipSaved with its id afterwards, whatever the outcome.
Effect<ProjectsReducer::Action> savePreparedBatchClipEffect(ProjectData project, bool throughBatchWriter,
                                                             std::uint64_t generation, bool wereHeld = false);

} // namespace tw
