#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsGridQueries.h"

#include <unordered_map>
#include <unordered_set>

namespace tw {

std::vector<ProjectsGridItem> gridItems(const ProjectsReducerState& state) {
    const auto& batches = state.batches();
    const auto& projects = state.projects();
    // A project listed in several batches belongs to the last of them.
    std::unordered_map<UUID, const BatchGroup*> batchOf;
    for (const auto& group : batches)
        for (const auto& member : group.memberIDs) batchOf[member] = &group;
    std::unordered_map<UUID, const ProjectData*> projectOf;
    for (const auto& project : projects) projectOf.try_emplace(project.id, &project);

    std::unordered_set<UUID> emitted;
    std::vector<ProjectsGridItem> items;
    for (const auto& project : projects) {
        if (auto found = batchOf.find(project.id); found != batchOf.end()) {
            const BatchGroup& group = *found->second;
            if (!emitted.insert(group.id).second) continue;
            ProjectsGridItem::batch tile{group, {}};
            for (const auto& member : group.memberIDs)
                if (auto p = projectOf.find(member); p != projectOf.end()) tile.members.push_back(*p->second);
            items.push_back({std::move(tile)});
        } else if (emitted.insert(project.id).second) {
            items.push_back({ProjectsGridItem::project{project}});
        }
    }
    return items;
}

bool isImportBusy(const ProjectsReducerState& state) {
    if (state.isLoading() || state.isImportingMedia() || state.batchImport()) return true;
    const auto& files = state.filesImport();
    return files && !files->largeCopyWarning;
}

bool showsImportProgress(const ProjectsReducerState& state) {
    if (state.originalVideoDownload()) return true;
    if (const auto& picker = state.pickerImportStatus(); picker && picker->showsDetail) return true;
    if (const auto& files = state.filesImport(); files && files->showsDetail) return true;
    return state.batchImport() && !state.pendingICloudBatchImport();
}

bool exportPresentation(const ProjectsReducerState& state) {
    return state.exportState().has_value() || state.exportShown() || state.batchExport().isPresented();
}

bool isBusyOrPresenting(const ProjectsReducerState& state) {
    return exportPresentation(state) || state.projectToMediaChange().has_value() || state.isOpeningProject() ||
           state.isPresentedPhotosPicker() || state.isPresentedFilesPicker() || state.filesImport().has_value() ||
           !state.pickerSelection().empty() || state.galleryAccess().isPresented() ||
           state.pendingOriginalVideoImport().has_value() || state.originalVideoDownload().has_value();
}

bool isEditorOpenOrBusy(const ProjectsReducerState& state) {
    return !state.path().empty() || isBusyOrPresenting(state);
}

} // namespace tw
