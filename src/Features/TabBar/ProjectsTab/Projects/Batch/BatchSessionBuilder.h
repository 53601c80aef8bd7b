#pragma once

#include "Features/TabBar/ProjectsTab/Projects/Batch/BatchSession.h"
#include "Features/TabBar/ProjectsTab/Projects/BatchRecords/BatchGroup.h"
#include "Persistence/Records/ProjectData.h"

#include <optional>
#include <set>
#include <span>

namespace tw {

// What the projects feature's state offers to build an editor's batch session.
struct BatchSessionSources {
    std::span<const ProjectData> projects;
    std::span<const BatchGroup> batches;
    std::optional<bool> clipboardIsVideo; // the copied grade's kind; none when nothing is copied
    const std::set<UUID>& staleThumbnailIDs;
};

// The first group whose members include `project`: a project belongs to one batch at most.
const BatchGroup* batchGroupHolding(std::span<const BatchGroup> batches, const UUID& project);

// The session of the batch that holds `clip`, none when no batch does. It
// keeps the member `previous` shows while that is still in the batch, and the
// undo histories of `previous` for the members that remain.
std::optional<BatchSession> makeBatchSession(const UUID& clip, const std::optional<BatchSession>& previous,
                                             const BatchSessionSources& sources);

// What an editor holding `held` and showing `shownProjectID` (its panel's
// project, used when it holds no session) is to be given. `replace` is false
// when the rebuilt session would not change its screen; a replacement without
// a session means the clip is no longer in any batch.
struct BatchSessionRefresh {
    bool replace = false;
    std::optional<BatchSession> session;
};
BatchSessionRefresh refreshedBatchSession(const std::optional<BatchSession>& held, const UUID& shownProjectID,
                                          const BatchSessionSources& sources);

} // namespace tw
