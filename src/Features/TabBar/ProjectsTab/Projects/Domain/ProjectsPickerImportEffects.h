#pragma once

// The effects the projects feature starts for items picked in the photo
// picker. They report back only through actions, and once cancelled they send
// nothing and remove any file they had already written.

#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsReducer.h"

namespace tw {

inline constexpr std::chrono::milliseconds kPickerImportSlowDelayCloud{700};
inline constexpr std::chrono::milliseconds kPickerImportSlowDelayLocal{3000};
inline constexpr std::chrono::milliseconds kPhotosPickerClosedDelay{300};

// handleVideoSelection or handleImageSelection with the item, by its content types.
Effect<ProjectsReducer::Action> pickerSelectionEffect(PhotosPickerItem item);
// pickerImportStarted, pickerImportProgress..., handleImageImportResult; under pickerImport.
Effect<ProjectsReducer::Action> imageImportEffect(PhotosPickerItem item);
// pickerImportStarted (on most paths), pickerImportProgress..., then
// handleVideoImportResult or promptOriginalVideoDownload; under pickerImport.
Effect<ProjectsReducer::Action> videoImportEffect(PhotosPickerItem item, bool isCellular);
// originalVideoDownloadProgress..., originalVideoDownloadFinished; under originalVideoDownload.
Effect<ProjectsReducer::Action> originalVideoDownloadEffect(PendingOriginalVideoImport pending);
// The picker's copy instead of the original: pickerImportStarted,
// pickerImportProgress..., handleVideoImportResult; under pickerImport.
Effect<ProjectsReducer::Action> pickerVideoVersionEffect(PendingOriginalVideoImport pending);
// pickerImportSlow after 0.7 s for a cloud item, 3 s otherwise; under pickerImportSlow.
Effect<ProjectsReducer::Action> pickerImportSlowEffect(bool isICloud);
// photosPickerClosed after 0.3 s.
Effect<ProjectsReducer::Action> photosPickerClosedEffect();

} // namespace tw
