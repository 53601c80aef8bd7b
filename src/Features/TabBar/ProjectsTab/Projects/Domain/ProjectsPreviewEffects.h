#pragma once

// The previews the projects list holds in memory: bounded when a list is
// loaded, and the video previews put off while an export screen was up.

#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsReducer.h"

#include <functional>
#include <stop_token>
#include <vector>

namespace tw {

// The longest side, in points, of a preview kept in the projects list.
inline constexpr double kListPreviewMaximumSide = 400;

// The same projects with every preview larger than the limit redrawn at it
// (over black, scale 1); previews within it stay the same image.
std::vector<ProjectData> downscaledPreviews(const std::vector<ProjectData>& projects);

// Reads the previews a list left unread (projects with `unreadPreview`),
// several at once, and hands them to `deliver` a few at a time, in list
// order, so a grid shows them as they come. Stops between handings on `stop`.
void readUnreadListPreviews(const std::vector<ProjectData>& projects,
                            const std::function<void(std::vector<ProjectsActions::ListPreview>)>& deliver,
                            std::stop_token stop);

std::vector<UUID> projectIDs(const std::vector<ProjectData>& projects);

// Empties `deferredImportPreviews` and loads, for each entry whose project is
// still listed, the preview of its clip: deferredImportPreviewLoaded per
// video project. Entries of projects no longer listed are dropped.
Effect<ProjectsReducer::Action> flushDeferredImportPreviews(ProjectsReducer::State& state);

} // namespace tw
