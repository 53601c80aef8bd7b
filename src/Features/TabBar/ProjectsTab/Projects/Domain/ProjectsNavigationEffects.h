#pragma once

#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsReducer.h"

#include <chrono>
#include <optional>

namespace tw {

inline constexpr std::chrono::milliseconds kLoadingFinishedAfterLoad{500};
inline constexpr std::chrono::milliseconds kLoadingFinishedAfterOpen{400};
inline constexpr std::chrono::milliseconds kExportOptionsCloseDelay{300};
inline constexpr std::chrono::milliseconds kEditorCloseDelay{600};
inline constexpr std::chrono::seconds kImportBannerLifetime{5};
// The longer side of the preview a newly opened photo is saved with, in points.
inline constexpr double kOpenedPhotoPreviewSide = 400;

// loadingFinished after `delay`; the send is dropped when the effect was cancelled.
Effect<ProjectsReducer::Action> loadingFinishedAfter(std::chrono::milliseconds delay);
// Reads the still of a photo project: navigateToImageFilter, or loadingFinished
// alone when the file is not a readable picture.
Effect<ProjectsReducer::Action> loadStillEffect(ProjectData project);
// For a project not yet listed, saveProject (a photo with its preview reduced
// from `image`); then loadingFinished 0.4 s later.
Effect<ProjectsReducer::Action> saveOpenedProjectEffect(ProjectData project, bool isNew,
                                                        std::optional<BitmapImage> image);
// importBannerDismissed after 5 s, under importBanner.
Effect<ProjectsReducer::Action> importBannerTimerEffect();

// The path action that asks the top editor to close; none with an empty path.
std::optional<ProjectsReducer::Action> popEditorAction(const ProjectsReducer::State& state);
// The path action that dismisses the top video editor's export options; none
// when the top editor is not a video editor showing them.
std::optional<ProjectsReducer::Action> dismissExportOptionsAction(const ProjectsReducer::State& state);
// Closes the open editor (its export options first); none without one.
Effect<ProjectsReducer::Action> closeOpenEditor(const ProjectsReducer::State& state);
// Opens `project`, closing the open editor first when there is one.
Effect<ProjectsReducer::Action> openProjectClosingEditor(ProjectData project, const ProjectsReducer::State& state);

} // namespace tw
