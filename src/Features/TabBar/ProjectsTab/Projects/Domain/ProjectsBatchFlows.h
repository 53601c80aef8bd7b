#pragma once

#include "Features/TabBar/ProjectsTab/Projects/Batch/BatchSession.h"
#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsReducer.h"

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace tw {

// What the projects feature needs of the batch flows: keeping `batches` in
// step with `projects`, storing the batch list, the batch session an editor
// shows, and presenting batch export. The batch editors' own work (thumbnail
// rendering, look syncing, clip menus, deferred clip preparation) is not here:
// those entry points change what they are documented to change in this state
// and start nothing yet.
namespace projects_batch {

using Action = ProjectsReducer::Action;
using State = ProjectsReducer::State;

// Keeps in every batch only listed projects (own-look ids trimmed alike) and
// drops batches left with fewer than two; nothing before projects have loaded.
void pruneBatchGroups(State& state);
// Stores a copy of `batches` under a new generation; none before batches have loaded.
Effect<Action> batchWorkEffect(const State& state);
// Reads "deferredSharedClipIDs" into the state, keeping the strings that are ids.
Effect<Action> loadDeferredSharedClipIDs(State& state);
// Adds the failures to the held ones when failures are held, else to the alert;
// nothing when they count no item.
void presentImportFailures(const ImportFailures& failures, State& state);
// The session of the batch that holds `project`, its members in batch order.
std::optional<BatchSession> batchSession(const ProjectData& project, const State& state);
// Records `project` as its batch's last opened member.
Effect<Action> findBatchForClip(const ProjectData& project, State& state);
Effect<Action> openBatch(const ProjectData& project, State& state);
// Writes `project` into `projects` (replacing its entry, or appended) unless
// it was taken out of its batch.
Effect<Action> syncBatchFromSource(const ProjectData& project, bool fromBatchExport, bool syncsLook, State& state);
Effect<Action> reduceBatchEditorAction(BatchClipAction action, const std::vector<UUID>& clipIDs,
                                       const ProjectData& current, State& state);
Effect<Action> removeClipFromBatch(const ProjectData& project, State& state);
// The strip of the batch session of the editor on top of `path`.
std::optional<BatchStripState> makeBatchEditorState(const State& state);
// Rebuilds the batch session of the editor on top of `path`.
void refreshEditorBatchSession(State& state);
// Presents batch export for the group, limited to `only` when given.
Effect<Action> startBatchExport(const BatchGroup& group, std::optional<std::set<UUID>> only, State& state);
// The work that waited for an export screen to close.
Effect<Action> makeBatchExportState(State& state);
// After batch export closed: that work, and the video editor on top takes its player back.
Effect<Action> presentBatchExport(State& state);
// Writes `to`'s images into the listed project with that id where it still holds `from`'s.
void applyCompactedClipImages(const ProjectData& from, const ProjectData& to, State& state);
Effect<Action> storeBatchFrames(const ProjectsActions::BatchFrameSizes& frames, const std::optional<UUID>& cropSourceID,
                                const std::vector<UUID>& waiting, State& state);
// "projects.batch.default_name" with the first of 1, 2, ... that no batch is named.
std::string defaultBatchName(const State& state);

} // namespace projects_batch

} // namespace tw
