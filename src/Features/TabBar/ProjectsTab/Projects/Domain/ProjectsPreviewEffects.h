#pragma once

// The previews the projects list holds in memory: bounded when a list is
// loaded, and the video previews put off while an export screen was up. A
// list loaded from the store holds none: its previews stay in their files
// (`unreadPreview`) and the grid reads those of the cards it shows.

#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsReducer.h"

#include <vector>

namespace tw {

// The longest side, in points, of a preview kept in the projects list.
inline constexpr double kListPreviewMaximumSide = 400;

// The same projects with every preview larger than the limit redrawn at it
// (over black, scale 1); previews within it stay the same image.
std::vector<ProjectData> downscaledPreviews(const std::vector<ProjectData>& projects);

std::vector<UUID> projectIDs(const std::vector<ProjectData>& projects);

// Empties `deferredImportPreviews` and loads, for each entry whose project is
// still listed, the preview of its clip: deferredImportPreviewLoaded per
// video project. Entries of projects no longer listed are dropped.
Effect<ProjectsReducer::Action> flushDeferredImportPreviews(ProjectsReducer::State& state);

} // namespace tw
