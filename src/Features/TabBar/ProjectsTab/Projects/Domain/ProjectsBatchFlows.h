#pragma once

#include "Features/TabBar/ProjectsTab/Projects/Batch/BatchClipAction.h"
#include "Features/TabBar/ProjectsTab/Projects/Batch/BatchSession.h"
#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsReducer.h"
#include "Platform/Architecture/StackState.h"
#include "Platform/Foundation/Date.h"

#include <chrono>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace tw {

// The batch flows of the projects feature: keeping `batches` in step with
// `projects`, storing the batch list, the batch session an editor shows, the
// members the editors hand back, the clip menu, look spreading, thumbnails,
// frame sizes and batch export. The rules themselves live in Projects/Batch;
// these apply them to the feature's state and start the work they call for.
namespace projects_batch {

using Action = ProjectsReducer::Action;
using State = ProjectsReducer::State;

// Rendering waits this long after a look was spread, so a burst renders once.
inline constexpr std::chrono::milliseconds kSpreadThumbnailDelay{250};
// Rendering of what waited for an export screen starts this long after it closed.
inline constexpr std::chrono::milliseconds kAfterExportThumbnailDelay{500};

// Keeps in every batch only the projects of the store, listed or unreadable
// (own-look ids trimmed alike), and drops batches left with fewer than two;
// nothing before projects have loaded.
void pruneBatchGroups(State& state);
// Stores a copy of `batches` under a new generation; none before batches have loaded.
Effect<Action> batchWorkEffect(const State& state);
// Reads "deferredSharedClipIDs" into the state, keeping the strings that are ids.
Effect<Action> loadDeferredSharedClipIDs(State& state);
// Adds the failures to the held ones when failures are held, else to the alert;
// nothing when they count no item.
void presentImportFailures(const ImportFailures& failures, State& state);

// The session of the batch that holds `project` for an editor that opens it.
std::optional<BatchSession> batchSession(const ProjectData& project, const State& state);
// Records `project` as its batch's last opened member.
Effect<Action> findBatchForClip(const ProjectData& project, State& state);
// What opening `project` needs when a batch holds it: prepareBatch.
Effect<Action> openBatch(const ProjectData& project, State& state);
// Measures the frames the batch of `clip` lacks, then renders the members
// not rendered in this run, nearest to `clip` first.
Effect<Action> prepareBatch(const UUID& clip, State& state);

// Stores an edited project in the list, spreads a member's look to the members
// that follow it (its crop too with `carryCrop`, or when its crop changed),
// sorts and, with `persist`, hands it to the writer: a member's look, or a
// project of its own whole. Nothing for a clip being removed.
Effect<Action> syncBatchFromSource(const ProjectData& project, bool persist, bool carryCrop, State& state);
// A member the editor left for another: stored (stamped only when its grade
// changed), spread, its stills compacted and its thumbnail rendered again.
Effect<Action> handleBatchClipLeft(const ProjectData& left, State& state);
// A clip-menu entry of the editor at `element`, over the clips it names;
// `current` is the editor's working copy of the project it shows.
Effect<Action> handleBatchClipRequest(const BatchClipAction& action, const std::vector<UUID>& clipIDs,
                                      const ProjectData& current, StackElementID element, State& state);
// The clip the editor at `element` shows; none when no element has that id.
std::optional<UUID> editorClipID(StackElementID element, const State& state);

// The strip of the batch session of the editor on top of `path`.
std::optional<BatchStripState> makeBatchEditorState(const State& state);
// Rebuilds the batch session of the editor on top of `path`; hands it over
// only when its screen would change.
void refreshEditorBatchSession(State& state);

// Marks `ids` stale and restarts the one thumbnail run (after `delay`) over
// every stale member, nearest to `focus` (else the clip on screen) first.
// While an export is up the ids only wait.
Effect<Action> refreshBatchThumbnails(const std::vector<UUID>& ids, const std::optional<UUID>& focus,
                                      std::chrono::milliseconds delay, State& state);
// Writes `look` into the targets now and persists, re-renders and measures
// what that calls for; see applyGradeToBatch in Projects/Batch.
Effect<Action> applyGradeToBatch(const ProjectData& look, const std::vector<UUID>& targets, bool includesCrop,
                                 Date editDate, State& state);
// Measures the frame sizes of `ids` not known yet; batchFramesMeasured with them.
Effect<Action> measureBatchFrames(const std::vector<UUID>& ids, const std::optional<UUID>& cropSourceID,
                                  const State& state);
// Stores measured frame sizes and completes the crop carry that waited for them.
Effect<Action> storeBatchFrames(const ProjectsActions::BatchFrameSizes& frames, const std::optional<UUID>& cropSourceID,
                                const std::vector<UUID>& waiting, State& state);
// Writes `to`'s stills into the listed project with that id where it still holds `from`'s.
void applyCompactedClipImages(const ProjectData& from, const ProjectData& to, State& state);

// Presents batch export for the group, limited to `only` when given; the
// preparing notice instead while a member is still being imported.
Effect<Action> startBatchExport(const BatchGroup& group, std::optional<std::set<UUID>> only, State& state);
// The work that waited for an export screen to close: the batch thumbnails
// and, when `closedNow` (an export was on screen until this action and none is
// left), the clip previews and shared clips put off while it was up. A screen's
// close reaches the feature twice, as its own close and as its dismissal, and
// the postponed work runs on the first only.
Effect<Action> makeBatchExportState(State& state, bool closedNow);
// After batch export closed: that work, and the video editor on top takes its
// player back once no batch render holds it.
Effect<Action> presentBatchExport(State& state);

// "projects.batch.default_name" with the first of 1, 2, ... that no batch is named.
std::string defaultBatchName(const State& state);

} // namespace projects_batch

} // namespace tw
