#pragma once

#include "Features/TabBar/ProjectsTab/Projects/Batch/BatchClipAction.h"
#include "Features/TabBar/ProjectsTab/Projects/Batch/BatchGradeApplication.h"
#include "Features/TabBar/ProjectsTab/Projects/BatchRecords/BatchGroup.h"
#include "Persistence/Records/ProjectData.h"

#include <optional>
#include <span>
#include <vector>

namespace tw {

// The rules of the batch clip menu, over one group. Each answers what a
// request touches; a request that no longer applies gets an empty answer and
// the caller does nothing.

// The requested ids that are members, in the order requested.
std::vector<UUID> selectedBatchMembers(const BatchGroup& group, std::span<const UUID> clipIDs);

// Where clips that give up their own look take the shared look from: the
// first follower, the current clip first, that is not itself among them;
// when all are, the first follower. None when nothing follows. Ask it of the
// group after the clips were taken out of `ownLookIDs`.
std::optional<UUID> ownLookSource(const BatchGroup& group, const UUID& current, std::span<const UUID> selected);

struct BatchPastePlan {
    std::vector<UUID> targets;   // members that take the grade, in batch order
    std::vector<UUID> writeList; // members whose stored grade changes now
    bool editorTakesGrade = false; // the clip on screen is a target
};

// Pasting onto one follower pastes onto every follower. In a clip batch the
// followers that the editor's own clip will pass the look on to are not
// written here; a photo batch writes every target, the photo on screen too.
BatchPastePlan planBatchPaste(const BatchGroup& group, std::span<const UUID> base, const UUID& current,
                              bool isPhotoBatch);

// The members after moving `subject` as `action` says; none when it would not
// move (already there, past an end, not a member, not a move).
std::optional<std::vector<UUID>> movedBatchMembers(const BatchGroup& group, const UUID& subject,
                                                   const BatchClipAction& action);

// The group without the given clips (members and own-look marks); none when
// fewer than two members are left and the batch dissolves.
std::optional<BatchGroup> withoutBatchMembers(const BatchGroup& group, std::span<const UUID> removed);

// The crop `source` hands to the clip `target` when that clip takes its look
// again: refitted to the target's frame; none while either frame size is unknown.
std::optional<CropState> carriedCrop(const ProjectData& source, const UUID& target, const BatchFrameSizes& frames);

// The grade as the clipboard keeps it: no stills and no masks, everything
// else (crop, trim and stabilisation included) as the project has it.
ProjectData copiedLook(const ProjectData& project);

} // namespace tw
