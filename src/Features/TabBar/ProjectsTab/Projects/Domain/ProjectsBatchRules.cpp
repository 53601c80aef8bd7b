#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsBatchRules.h"

#include "Platform/Foundation/Localizer.h"
#include "UI/Core/LocalizedFormat.h"

#include <algorithm>
#include <set>
#include <vector>

namespace tw {

namespace {

std::vector<const ProjectData*> selectedProjects(const ProjectsReducerState& state) {
    const auto& selection = state.selectedProjectIDs();
    std::vector<const ProjectData*> selected;
    for (const auto& project : state.projects())
        if (selection.contains(project.id)) selected.push_back(&project);
    return selected;
}

} // namespace

std::optional<std::string> validateMakeBatch(const ProjectsReducerState& state) {
    const auto selected = selectedProjects(state);
    if (selected.size() < kSmallestBatch) return std::nullopt;
    const bool anyVideo = std::ranges::any_of(selected, [](const ProjectData* p) { return p->type.isVideo(); });
    const bool anyPhoto = std::ranges::any_of(selected, [](const ProjectData* p) { return !p->type.isVideo(); });
    if (anyVideo && anyPhoto) return localized("projects.make_batch.mixed_media", "Localizable");
    if (selected.size() <= kLargestBatch) return std::nullopt;
    const std::string format = selected.front()->type.isVideo()
                                   ? localized("projects.make_batch.too_many_clips", "Localizable")
                                   : localized("projects.make_batch.too_many_photos", "Localizable");
    const std::string limit = std::to_string(kLargestBatch);
    const std::string count = std::to_string(selected.size());
    return formatLocalized(format, {limit, count});
}

bool canMakeBatch(const ProjectsReducerState& state) {
    if (selectedProjects(state).size() < kSmallestBatch) return false;
    if (validateMakeBatch(state)) return false;
    return !selectionMatchesExistingBatch(state);
}

bool selectionMatchesExistingBatch(const ProjectsReducerState& state) {
    const auto& selection = state.selectedProjectIDs();
    return std::ranges::any_of(state.batches(), [&](const BatchGroup& batch) {
        return std::set<UUID>(batch.memberIDs.begin(), batch.memberIDs.end()) == selection;
    });
}

bool selectionIncludesBatchMember(const ProjectsReducerState& state) {
    const auto& selection = state.selectedProjectIDs();
    return std::ranges::any_of(state.batches(), [&](const BatchGroup& batch) {
        return std::ranges::any_of(batch.memberIDs, [&](const UUID& id) { return selection.contains(id); });
    });
}

BatchNotice cantMakeBatchNotice(std::string message) {
    return {localized("projects.make_batch.cant_title", "Localizable"), std::move(message)};
}

} // namespace tw
