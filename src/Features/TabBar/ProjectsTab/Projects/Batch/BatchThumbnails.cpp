#include "Features/TabBar/ProjectsTab/Projects/Batch/BatchThumbnails.h"

#include "Features/TabBar/ProjectsTab/Projects/Batch/BatchSessionBuilder.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace tw {

std::vector<ProjectData> batchThumbnailQueue(const std::set<UUID>& stale, std::span<const ProjectData> projects,
                                             std::span<const BatchGroup> batches, const std::optional<UUID>& focus) {
    std::vector<ProjectData> queue;
    for (const UUID& id : stale) {
        const auto found = std::ranges::find(projects, id, &ProjectData::id);
        if (found != projects.end()) queue.push_back(*found);
    }
    const BatchGroup* group = focus ? batchGroupHolding(batches, *focus) : nullptr;
    if (!group) return queue;

    const auto position = [&](const UUID& id) -> std::ptrdiff_t {
        const auto found = std::ranges::find(group->memberIDs, id);
        return found == group->memberIDs.end() ? -1 : found - group->memberIDs.begin();
    };
    const std::ptrdiff_t centre = position(*focus);
    const auto distance = [&](const ProjectData& project) {
        const std::ptrdiff_t at = position(project.id);
        return at < 0 ? std::numeric_limits<std::ptrdiff_t>::max() : std::abs(at - centre);
    };
    std::ranges::stable_sort(queue, {}, distance);
    return queue;
}

std::vector<UUID> unrenderedBatchMembers(const BatchGroup& group, const UUID& opened, const std::set<UUID>& rendered) {
    std::vector<UUID> members;
    for (const UUID& id : group.memberIDs)
        if (id != opened && !rendered.contains(id)) members.push_back(id);
    return members;
}

} // namespace tw
