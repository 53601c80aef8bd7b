#pragma once

#include "Features/TabBar/ProjectsTab/Projects/Batch/EditsStoreFailure.h"
#include "Common/Utils/MediaImport/ImageImportResult.h"
#include "Common/Utils/MediaImport/ImportFailureKind.h"
#include "Common/Utils/MediaImport/ImportedMedia.h"
#include "Common/Utils/MediaImport/PendingOriginalVideoImport.h"
#include "Common/Utils/MediaImport/VideoPreview.h"
#include "Features/TabBar/ProjectsTab/BatchExport/Domain/BatchExportReducer.h"
#include "Features/TabBar/ProjectsTab/Export/Domain/ExportAction.h"
#include "Features/TabBar/ProjectsTab/GalleryPermission/GalleryPermissionReducer.h"
#include "Features/TabBar/ProjectsTab/Projects/BatchRecords/BatchGroup.h"
#include "Features/TabBar/ProjectsTab/Projects/Domain/BatchNotice.h"
#include "Features/TabBar/ProjectsTab/Projects/Domain/FilesImportAction.h"
#include "Features/TabBar/ProjectsTab/Projects/Domain/PendingICloudBatchImport.h"
#include "Features/TabBar/ProjectsTab/Projects/Domain/PhotosPickerItem.h"
#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsPath.h"
#include "Features/TabBar/ProjectsTab/WhatIsNew/WhatIsNewReducer.h"
#include "Persistence/Projects/ProjectLibraryProblem.h"
#include "Persistence/Records/ProjectData.h"
#include "Persistence/Records/SortByType.h"
#include "Persistence/Records/SortOrder.h"
#include "Platform/Architecture/ActionSum.h"
#include "Platform/Architecture/BindingAction.h"
#include "Platform/Architecture/PresentationAction.h"
#include "Platform/Architecture/StackAction.h"
#include "Platform/Foundation/UUID.h"
#include "Rendering/Crop/Rect2D.h"
#include "Rendering/CurrentBaseLog.h"
#include "UI/Core/BitmapImage.h"
#include "Video/VideoState.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace tw {

struct ProjectsReducerState;

// The cases of the projects feature's actions (ProjectsReducer::Action), one
// struct each, in declaration order. A payload without a label is `value`.
namespace ProjectsActions {

// Bindings, appearance and children.
using binding = BindingAction<ProjectsReducerState>;
struct onAppear {};
// The wrappers give their payload a default so the architecture can embed a
// child action into them.
struct path { StackAction<ProjectsPath::State, ProjectsPath::Action> action = StackPopFrom{}; };
struct whatIsNew { PresentationAction<WhatIsNewReducer::Action> action; };
// Export's actions arrive without a presentation wrapper: the export state is an
// optional child, and the feature itself decides when it goes.
struct exportAction {
    static constexpr std::string_view caseName = "export";
    ExportAction action = export_action::navigateBack{};
};
struct batchExport { PresentationAction<BatchExportReducer::Action> action; };
struct exportShown { bool value = false; };
// Opening editors.
struct navigateToImageFilter { BitmapImage image; ProjectData project; };
struct navigateToVideoFilter { std::filesystem::path original; ProjectData project; };
// New projects and their sources.
struct askGalleryAccess {};
struct navigateToGalleryPermission {};
struct showGalleryPicker {};
struct galleryAccess { PresentationAction<GalleryPermissionReducer::Action> action; };
struct addProjectTapped {};
struct photosTapped { bool isBatch = false; };
struct newBatchTapped {};
struct batchSourceClosed {};
struct filesImport { FilesImportAction action; };
// Projects list.
struct projectsLoaded { std::vector<ProjectData> value; };
struct projectSelected { ProjectData value; };
struct loadingFinished {};
struct setSortType { SortByType value; };
struct setSortOrder { SortOrder value; };
struct copyProject { ProjectData value; };
struct changeMedia { ProjectData value; };
struct sort {};
// Photo-picker import.
struct handlePickerSelection { PhotosPickerItem value; };
struct handleImageSelection { PhotosPickerItem value; };
struct handleVideoSelection { PhotosPickerItem value; };
struct handleVideoImportResult { VideoState value; std::optional<CurrentBaseLog> appleLogFromOriginal; };
struct promptOriginalVideoDownload { PendingOriginalVideoImport value; };
struct downloadOriginalVideoTapped {};
struct usePickerVideoTapped {};
struct dismissOriginalVideoPrompt {};
struct cancelOriginalVideoDownloadTapped {};
struct originalVideoDownloadProgress { double value = 0; };
struct originalVideoDownloadFinished { VideoState value; };
struct pickerImportStarted { bool isICloud = false; std::optional<std::int64_t> fileSize; bool isPhoto = false; };
struct pickerImportProgress { double value = 0; };
struct handleImageImportResult { ImageImportResult value; };
struct photosPickerClosed {};
struct pickerImportSlow {};
struct cancelPickerImportTapped {};
struct dismissImportFailure {};
// Persistence.
struct loadProjects {};
struct saveProjects {};
struct saveProject { ProjectData value; };
struct deleteProject { ProjectData value; };
struct projectSaved {};
struct projectDeleted { UUID value; };
// The store is out of use for the run: the list stays empty and nothing is added.
struct libraryUnavailable { ProjectLibraryProblem value; };
// The records a load could not read, by id (sent after the list, before the batches).
struct unreadableProjectsFound { std::vector<UUID> value; };
// After a write of edits: why some are still held unwritten, or none once all are stored.
struct editsStoreChecked { std::optional<EditsStoreFailure> value; };
// Selection.
struct selectTapped {};
struct cancelSelectionTapped {};
struct selectAllTapped {};
struct toggleProjectSelection { UUID value; };
struct deleteSelectedTapped {};
// Batches.
struct batchesLoaded { std::vector<BatchGroup> value; };
struct batchTapped { UUID value; };
struct toggleBatchSelection { UUID value; };
struct makeBatchTapped {};
struct renameBatchTapped { UUID value; };
struct renameBatchConfirmed {};
struct renameBatchCancelled {};
struct ungroupBatchTapped { UUID value; };
struct ungroupBatchConfirmed {};
struct ungroupBatchCancelled {};
struct batchNoticeDismissed {};
struct deleteBatchTapped { UUID value; };
struct deleteBatchConfirmed {};
struct deleteBatchCancelled {};
struct batchThumbnailRendered { UUID id; BitmapImage image; };
struct batchThumbnailFailed { UUID value; };
struct batchClipImagesCompacted { ProjectData from; ProjectData to; };
using BatchFrameSizes = std::map<UUID, Size2D>;
struct batchFramesMeasured { BatchFrameSizes value; std::optional<UUID> cropSourceID; std::vector<UUID> waiting; };
struct batchSyncConfirmed {};
struct batchSyncDismissed {};
// Batch import and batch commands.
struct importPickedItems { std::vector<PhotosPickerItem> value; std::optional<UUID> into; };
struct batchImportItemImported { ProjectData value; bool hasGradedThumbnail = false; };
struct batchImportItemPrepared { ProjectData value; bool hasGradedThumbnail = false; };
struct deferredClipSaved { UUID value; };
struct batchImportItemFailed { std::string value; ImportFailureKind kind = ImportFailureKind::other; };
struct batchImportOutOfSpace { std::int64_t count = 0; };
struct batchImportDownloadProgress { double value = 0; };
struct batchImportItemStarted { std::int64_t value = 0; };
struct batchImportItemDeferred {};
struct batchImportTransferStarted { bool isInCloud = false; std::int64_t item = 0; };
struct batchImportTransferProgress { double value = 0; std::int64_t item = 0; };
struct batchNoticeShown { BatchNotice value; };
struct batchImportPickedFinished { std::optional<PendingICloudBatchImport> value; };
struct batchImportICloudAnswered { std::optional<bool> downloadsOriginals; };
struct batchImportCancelTapped {};
struct batchImportFinished {};
struct groupSharedProjects { std::vector<UUID> value; };
struct addClipsTapped { UUID value; };
struct exportBatchTapped { UUID value; };
// Version update and imports handed over by the app shell.
struct versionUpdate { bool value = false; };
struct mediaImportStarted {};
struct mediaImported { ImportedMedia value; bool shouldOpenEditor = false; };
struct mediaImportFailed { std::string fileName; ImportFailureKind kind = ImportFailureKind::other; };
struct mediaImportFinished {};
struct importFailureAlertDismissed {};
struct importBannerTapped {};
struct importBannerDismissed {};
struct deferredImportPreviewLoaded { UUID projectID; std::string fileName; std::optional<VideoPreview> value; };
// A project's stills are in the store: the listed copy may name these files
// in place of these pictures, as a launch lists it.
struct stillsStored {
    UUID projectID;
    SharedImage original, resized;
    std::optional<std::filesystem::path> originalFile, resizedFile;
};
// The program is quitting: the open editor hands its project back as leaving it
// does, and a running export is cancelled.
struct willTerminate {};

// Every case, in declaration order.
TW_ACTION_SUM(AllCases,
    binding, onAppear, path, whatIsNew, exportAction, batchExport, exportShown,
    navigateToImageFilter, navigateToVideoFilter, askGalleryAccess, navigateToGalleryPermission,
    showGalleryPicker, galleryAccess, addProjectTapped, photosTapped, newBatchTapped,
    batchSourceClosed, filesImport, projectsLoaded, projectSelected, loadingFinished,
    setSortType, setSortOrder, copyProject, changeMedia, sort, handlePickerSelection,
    handleImageSelection, handleVideoSelection, handleVideoImportResult, promptOriginalVideoDownload,
    downloadOriginalVideoTapped, usePickerVideoTapped, dismissOriginalVideoPrompt,
    cancelOriginalVideoDownloadTapped, originalVideoDownloadProgress, originalVideoDownloadFinished,
    pickerImportStarted, pickerImportProgress, handleImageImportResult, photosPickerClosed,
    pickerImportSlow, cancelPickerImportTapped, dismissImportFailure, loadProjects, saveProjects,
    saveProject, deleteProject, projectSaved, projectDeleted, libraryUnavailable, unreadableProjectsFound,
    editsStoreChecked, selectTapped,
    cancelSelectionTapped, selectAllTapped, toggleProjectSelection, deleteSelectedTapped,
    batchesLoaded, batchTapped, toggleBatchSelection, makeBatchTapped, renameBatchTapped,
    renameBatchConfirmed, renameBatchCancelled, ungroupBatchTapped, ungroupBatchConfirmed,
    ungroupBatchCancelled, batchNoticeDismissed, deleteBatchTapped, deleteBatchConfirmed,
    deleteBatchCancelled, batchThumbnailRendered, batchThumbnailFailed, batchClipImagesCompacted,
    batchFramesMeasured, batchSyncConfirmed, batchSyncDismissed, importPickedItems,
    batchImportItemImported, batchImportItemPrepared, deferredClipSaved, batchImportItemFailed,
    batchImportOutOfSpace, batchImportDownloadProgress, batchImportItemStarted,
    batchImportItemDeferred, batchImportTransferStarted, batchImportTransferProgress,
    batchNoticeShown, batchImportPickedFinished, batchImportICloudAnswered, batchImportCancelTapped,
    batchImportFinished, groupSharedProjects, addClipsTapped, exportBatchTapped, versionUpdate,
    mediaImportStarted, mediaImported, mediaImportFailed, mediaImportFinished,
    importFailureAlertDismissed, importBannerTapped, importBannerDismissed,
    deferredImportPreviewLoaded, stillsStored, willTerminate);

} // namespace ProjectsActions

using ProjectsReducerAction = ProjectsActions::AllCases;

} // namespace tw
