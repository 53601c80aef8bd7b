#pragma once

#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsGridItem.h"
#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsReducerState.h"

#include <vector>

namespace tw {

// Read-only queries of the projects state. Each reads through the observed
// getters, so a screen that asks is redrawn when what it read changes; the
// Boolean ones stop at the first condition that holds.

// The grid's tiles: projects in list order, each batch collapsed into one tile
// at the place of its first member, its members in the batch's own order.
std::vector<ProjectsGridItem> gridItems(const ProjectsReducerState& state);
// An import runs; a files import waiting on the large-copy question does not count.
bool isImportBusy(const ProjectsReducerState& state);
// The running import has progress worth showing in detail.
bool showsImportProgress(const ProjectsReducerState& state);
// An export or batch export is presented or on screen.
bool exportPresentation(const ProjectsReducerState& state);
// Something runs or is on screen that a new navigation must not interrupt.
bool isBusyOrPresenting(const ProjectsReducerState& state);
// An editor is open, or isBusyOrPresenting holds.
bool isEditorOpenOrBusy(const ProjectsReducerState& state);

} // namespace tw
