#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsGridQueries.h"

#include <unordered_map>
#include <unordered_set>

namespace tw {

std::vector<ProjectsGridEntry> gridEntries(const ProjectsReducerState& state) {
    const auto& batches = state.batches();
    const auto& projects = state.projects();
    // A project listed in several batches belongs to the last of them.
    std::unordered_map<UUID, std::size_t> batchOf;
    for (std::size_t g = 0; g < batches.size(); ++g)
        for (const auto& member : batches[g].memberIDs) batchOf[member] = g;
    std::unordered_map<UUID, std::size_t> placeOf;
    placeOf.reserve(projects.size());
    for (std::size_t i = 0; i < projects.size(); ++i) placeOf.try_emplace(projects[i].id, i);

    std::unordered_set<UUID> emitted;
    std::vector<ProjectsGridEntry> entries;
    entries.reserve(projects.size());
    for (std::size_t i = 0; i < projects.size(); ++i) {
        const UUID& id = projects[i].id;
        if (auto found = batchOf.find(id); found != batchOf.end()) {
            const BatchGroup& group = batches[found->second];
            if (!emitted.insert(group.id).second) continue;
            std::vector<ProjectsGridEntry::Place> members;
            for (const auto& member : group.memberIDs)
                if (auto p = placeOf.find(member); p != placeOf.end()) members.emplace_back(p->second, member);
            entries.push_back({{found->second, group.id}, std::move(members)});
        } else if (emitted.insert(id).second) {
            entries.push_back({{i, id}, std::nullopt});
        }
    }
    return entries;
}

std::optional<ProjectsGridItem> gridItem(const ProjectsReducerState& state, const ProjectsGridEntry& entry) {
    const auto& projects = state.projects();
    const auto record = [&](const ProjectsGridEntry::Place& place) -> const ProjectData* {
        return place.first < projects.size() && projects[place.first].id == place.second ? &projects[place.first]
                                                                                          : nullptr;
    };
    if (!entry.members) {
        const ProjectData* project = record(entry.place);
        if (!project) return std::nullopt;
        return ProjectsGridItem{ProjectsGridItem::project{*project}};
    }
    const auto& batches = state.batches();
    if (entry.place.first >= batches.size() || batches[entry.place.first].id != entry.id()) return std::nullopt;
    ProjectsGridItem::batch tile{batches[entry.place.first], {}};
    tile.members.reserve(entry.members->size());
    for (const auto& member : *entry.members) {
        const ProjectData* project = record(member);
        if (!project) return std::nullopt;
        tile.members.push_back(*project);
    }
    return ProjectsGridItem{std::move(tile)};
}

std::vector<ProjectsGridItem> gridItems(const ProjectsReducerState& state) {
    std::vector<ProjectsGridItem> items;
    for (const auto& entry : gridEntries(state))
        if (auto item = gridItem(state, entry)) items.push_back(std::move(*item));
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
