#pragma once

// Whether the selection on the projects screen may become a batch. Read-only
// queries over the state; each read of a field is observed, so a screen that
// asks is redrawn when the projects, the selection or the batches change.

#include "Features/TabBar/ProjectsTab/Projects/Domain/BatchNotice.h"
#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsReducerState.h"

#include <cstddef>
#include <optional>
#include <string>

namespace tw {

inline constexpr std::size_t kSmallestBatch = 2;
inline constexpr std::size_t kLargestBatch = 20; // for photos and for clips alike

// The localised reason the selection cannot be batched: mixed photos and
// clips (whatever the count), else more than the largest batch. None when it
// may be batched or has fewer than two projects to judge; selected ids that
// match no project do not count.
std::optional<std::string> validateMakeBatch(const ProjectsReducerState& state);
bool canMakeBatch(const ProjectsReducerState& state);
// The raw selection equals the member set of some batch.
bool selectionMatchesExistingBatch(const ProjectsReducerState& state);
// Some selected id already belongs to a batch (the button then reads "merge").
bool selectionIncludesBatchMember(const ProjectsReducerState& state);

// The alert shown for a refusal of validateMakeBatch().
BatchNotice cantMakeBatchNotice(std::string message);

} // namespace tw
