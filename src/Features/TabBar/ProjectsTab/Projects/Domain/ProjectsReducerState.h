#pragma once

#include "Features/TabBar/ProjectsTab/Projects/Batch/EditsStoreFailure.h"
#include "Common/Utils/MediaImport/ImportBanner.h"
#include "Common/Utils/MediaImport/ImportFailures.h"
#include "Common/Utils/MediaImport/OriginalVideoDownloadState.h"
#include "Common/Utils/MediaImport/PendingOriginalVideoImport.h"
#include "Common/Utils/MediaImport/PickerImportStatus.h"
#include "Features/TabBar/ProjectsTab/BatchExport/Domain/BatchExportReducer.h"
#include "Features/TabBar/ProjectsTab/Export/Domain/ExportState.h"
#include "Features/TabBar/ProjectsTab/GalleryPermission/GalleryPermissionReducer.h"
#include "Features/TabBar/ProjectsTab/Projects/BatchRecords/BatchGroup.h"
#include "Features/TabBar/ProjectsTab/Projects/Domain/BatchImportState.h"
#include "Features/TabBar/ProjectsTab/Projects/Domain/BatchNotice.h"
#include "Features/TabBar/ProjectsTab/Projects/Domain/BatchSyncConfirmation.h"
#include "Features/TabBar/ProjectsTab/Projects/Domain/CopiedGrade.h"
#include "Features/TabBar/ProjectsTab/Projects/Domain/FilesImportStatus.h"
#include "Features/TabBar/ProjectsTab/Projects/Domain/PendingICloudBatchImport.h"
#include "Features/TabBar/ProjectsTab/Projects/Domain/PhotosPickerItem.h"
#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsPath.h"
#include "Features/TabBar/ProjectsTab/WhatIsNew/WhatIsNewReducer.h"
#include "Persistence/FileSystem/UserDefault.h"
#include "Persistence/Projects/ProjectLibraryProblem.h"
#include "Persistence/Records/ProjectData.h"
#include "Persistence/Records/ProjectSort.h"
#include "Platform/Architecture/ObservableState.h"
#include "Platform/Architecture/PresentationState.h"
#include "Platform/Architecture/StackState.h"
#include "Platform/Foundation/UUID.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Rendering/Crop/Rect2D.h"
#include "Rendering/LutLoader.h"

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace tw {

// A presentation slot is unchanged when both slots present the same child
// (same observation identity) or both are empty; a changed child with the same
// identity notifies its own observers, not the parent's.
struct SamePresentedChild {
    template <class Child>
    bool operator()(const PresentationState<Child>& a, const PresentationState<Child>& b) const {
        if (a.isPresented() != b.isPresented()) return false;
        return !a.isPresented() || a->stateIdentity() == b->stateIdentity();
    }
};

// An optional child is unchanged only when both are present with the same
// identity: writing an absent child over an absent one still notifies.
struct SamePresentChild {
    template <class Child>
    bool operator()(const std::optional<Child>& a, const std::optional<Child>& b) const {
        return a && b && a->stateIdentity() == b->stateIdentity();
    }
};

// The projects feature's state (ProjectsReducer::State): the projects and
// batches, the editors on the navigation stack, the presented screens and the
// progress of imports. One lives for the whole run, inside the tab bar's state.
// Every field but `isGalleryAccessAsked` is observed; see ObservableState.h.
struct ProjectsReducerState {
    using Stack = StackState<ProjectsPath::State>;
    using GalleryAccess = PresentationState<GalleryPermissionReducer::State>;
    using WhatIsNew = PresentationState<WhatIsNewReducer::State>;
    using BatchExport = PresentationState<BatchExportReducer::State>;
    using BatchFrames = std::map<UUID, Size2D>;
    using DeferredPreviews = std::map<UUID, std::string>;

    static constexpr std::string_view kGalleryAccessAskedKey = "isGalleryAccessAsked";

    // The permission flag reads and writes `defaults`, which must outlive the
    // state; the editors it opens grade with `lutLoader` (the process-wide
    // render chain unless a test gives its own).
    explicit ProjectsReducerState(UserDefaults& defaults = UserDefaults::standard(),
                                  LutLoader& lutLoader = LutLoader::shared());
    // Defined in the source file: copying, moving and destroying the state
    // are compiled once there, not again in every file that holds one.
    ProjectsReducerState(const ProjectsReducerState&);
    ProjectsReducerState(ProjectsReducerState&&) noexcept;
    ProjectsReducerState& operator=(const ProjectsReducerState&);
    ProjectsReducerState& operator=(ProjectsReducerState&&) noexcept;
    ~ProjectsReducerState();

    // Not observed: every read goes to the user defaults, which the permission
    // screen writes.
    UserDefault<bool> isGalleryAccessAsked;
    // Where the state's user-default values live; the editors it opens keep theirs there too.
    UserDefaults* userDefaults;
    LutLoader* lutLoader;

    // The stack notifies only when its element ids change; each editor state
    // notifies its own observers. Hand-written because an in-place change that
    // keeps the ids must stay silent, unlike other tracked fields.
    struct TwField_path {
        using Value = Stack;
        static constexpr ::tw::ObservationKey key{"path"};
        template <class S>
        static auto& storage(S& s) { return s.pathStorage_.value; }
        static bool unchanged(const Value& a, const Value& b) { return a.ids() == b.ids(); }
        template <class S>
        static const Value& read(const S& s) { return s.path(); }
        template <class S>
        static void assign(S& s, Value v) { ::tw::detail::assignTracked<TwField_path>(s, std::move(v)); }
        template <class S, class F>
        static decltype(auto) modify(S& s, F&& f);
    };
    static constexpr TwField_path pathKey{};
    const Stack& path() const {
        observationRegistrar().access(TwField_path::key);
        return pathStorage_.value;
    }
    TrackedStorage<Stack> pathStorage_{};

    TW_TRACKED_BY(SamePresentedChild, GalleryAccess, galleryAccess);
    TW_TRACKED_BY(SamePresentChild, std::optional<ExportState>, exportState);
    TW_TRACKED_BY(SamePresentedChild, WhatIsNew, whatIsNew);
    TW_TRACKED(bool, exportShown, false);
    TW_TRACKED(ProjectSort, projectSort, ProjectSort{SortByType::dateEdited, SortOrder::newestFirst});
    TW_TRACKED(bool, isPresentedPhotosPicker, false);
    TW_TRACKED(bool, isPresentedFilesPicker, false);
    TW_TRACKED(std::optional<FilesImportStatus>, filesImport);
    TW_TRACKED(std::vector<PhotosPickerItem>, pickerSelection);
    TW_TRACKED(std::vector<ProjectData>, projects);
    TW_TRACKED(bool, isLoading, false);
    TW_TRACKED(bool, isOpeningProject, false);
    TW_TRACKED_BY(NeverEqual, std::optional<PendingOriginalVideoImport>, pendingOriginalVideoImport);
    TW_TRACKED(std::optional<OriginalVideoDownloadState>, originalVideoDownload);
    TW_TRACKED(std::optional<PickerImportStatus>, pickerImportStatus);
    TW_TRACKED(std::optional<std::string>, importFailureMessage);
    TW_TRACKED(std::optional<ProjectData>, projectToMediaChange);
    TW_TRACKED(bool, isSelecting, false);
    TW_TRACKED(std::set<UUID>, selectedProjectIDs);
    TW_TRACKED(std::vector<BatchGroup>, batches);
    TW_TRACKED(bool, hasLoadedBatches, false);
    TW_TRACKED(bool, hasLoadedProjects, false);
    // Set once the store proves out of use for the run; imports are refused then.
    TW_TRACKED(std::optional<ProjectLibraryProblem>, libraryProblem);
    // Set while edits are held unwritten and the person has been told why; cleared once they are stored.
    TW_TRACKED(std::optional<EditsStoreFailure>, editsStoreFailure);
    // Records of the store that could not be read: not listed, still members of their batches.
    TW_TRACKED(std::set<UUID>, unreadableProjectIDs);
    TW_TRACKED(std::optional<UUID>, renamingBatchID);
    TW_TRACKED(std::string, batchNameDraft);
    TW_TRACKED(std::optional<UUID>, pendingBatchDeletionID);
    TW_TRACKED(std::int64_t, pendingBatchDeletionCount, 0);
    TW_TRACKED(bool, pendingBatchDeletionIsVideo, true);
    TW_TRACKED(std::optional<UUID>, pendingUngroupBatchID);
    TW_TRACKED(std::set<UUID>, removedBatchClipIDs);
    TW_TRACKED(std::optional<BatchNotice>, batchNotice);
    // Notices that came while another was up, shown in turn as each is read.
    TW_TRACKED(std::vector<BatchNotice>, waitingNotices);
    TW_TRACKED(std::optional<BatchSyncConfirmation>, batchSyncConfirmation);
    TW_TRACKED(std::set<UUID>, renderedBatchThumbnailIDs);
    TW_TRACKED(std::set<UUID>, staleBatchThumbnailIDs);
    TW_TRACKED(BatchFrames, batchFrames);
    TW_TRACKED(std::optional<BatchImportState>, batchImport);
    TW_TRACKED_BY(NeverEqual, std::optional<PendingICloudBatchImport>, pendingICloudBatchImport);
    TW_TRACKED(bool, isPresentedAddClipsPicker, false);
    TW_TRACKED(std::vector<PhotosPickerItem>, addClipsSelection);
    TW_TRACKED(std::optional<UUID>, addClipsGroupID);
    TW_TRACKED(std::optional<CopiedGrade>, copiedGrade);
    TW_TRACKED_BY(SamePresentedChild, BatchExport, batchExport);
    TW_TRACKED(bool, isImportingMedia, false);
    TW_TRACKED(std::optional<ImportBanner>, importBanner);
    TW_TRACKED(bool, hasOpenedImportedProject, false);
    TW_TRACKED(ImportFailures, pendingImportFailures);
    TW_TRACKED(std::optional<ImportFailures>, importFailureAlert);
    TW_TRACKED(std::optional<ImportFailures>, heldImportFailures);
    TW_TRACKED(DeferredPreviews, deferredImportPreviews);
    TW_TRACKED(std::vector<UUID>, deferredSharedClipIDs);
    TW_TRACKED(bool, isChoosingBatchSource, false);
    TW_TRACKED(bool, isPickingBatch, false);

    // ---- queries over several fields, evaluated on demand ----
    // The batch that holds `projectID`, if any.
    const BatchGroup* batchGroup(const UUID& projectID) const;

    // States are one state when their identities are; the test store compares
    // by the fields a test names, never by this.
    friend bool operator==(const ProjectsReducerState& a, const ProjectsReducerState& b) {
        return a.stateIdentity() == b.stateIdentity();
    }

    TW_OBSERVABLE_STATE();
};

template <class S, class F>
decltype(auto) ProjectsReducerState::TwField_path::modify(S& s, F&& f) {
    auto& stored = storage(s);
    const auto before = stored.ids();
    auto announce = [&] {
        if (stored.ids() != before) s.observationRegistrar().withMutation(key, [] {});
    };
    if constexpr (std::is_void_v<std::invoke_result_t<F, Value&>>) {
        std::forward<F>(f)(stored);
        announce();
    } else {
        decltype(auto) result = std::forward<F>(f)(stored);
        announce();
        return result;
    }
}

} // namespace tw
