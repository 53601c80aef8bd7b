#include "Features/TabBar/ProjectsTab/Projects/Batch/BatchFrames.h"

#include "Features/TabBar/ProjectsTab/Projects/Batch/BatchLook.h"
#include "Features/TabBar/ProjectsTab/Projects/Batch/BatchSessionBuilder.h"

#include <algorithm>
#include <set>

namespace tw {

std::optional<BatchFrameMeasurement> planBatchFrameMeasurement(std::span<const UUID> ids,
                                                               const std::optional<UUID>& cropSourceID,
                                                               std::span<const ProjectData> projects,
                                                               const BatchFrameSizes& known) {
    BatchFrameMeasurement plan;
    std::set<UUID> seen;
    for (const UUID& id : ids) {
        if (known.contains(id) || !seen.insert(id).second) continue;
        const auto found = std::ranges::find(projects, id, &ProjectData::id);
        if (found != projects.end()) plan.subjects.push_back(*found);
    }
    if (plan.subjects.empty()) return std::nullopt;
    plan.cropSourceID = cropSourceID;
    if (cropSourceID)
        for (const UUID& id : ids)
            if (id != *cropSourceID) plan.waiting.push_back(id);
    return plan;
}

BatchFrameSizes measureBatchFrames(const std::vector<ProjectData>& subjects, std::stop_token stop) {
    BatchFrameSizes sizes;
    for (const ProjectData& subject : subjects) {
        if (stop.stop_requested()) break;
        const auto size = BatchLook::frameSize(subject);
        if (size && *size) sizes[subject.id] = **size;
    }
    return sizes;
}

std::optional<BatchCropCarry> batchCropCarry(const std::optional<UUID>& cropSourceID, std::span<const UUID> waiting,
                                             const BatchFrameSizes& frames, std::span<const BatchGroup> batches,
                                             std::span<const ProjectData> projects) {
    if (!cropSourceID || waiting.empty() || !frames.contains(*cropSourceID)) return std::nullopt;
    const BatchGroup* group = batchGroupHolding(batches, *cropSourceID);
    const auto follows = [&](const UUID& id) { return group->isMember(id) && !group->ownLookIDs.contains(id); };
    if (!group || !group->syncLook || !follows(*cropSourceID)) return std::nullopt;
    const auto source = std::ranges::find(projects, *cropSourceID, &ProjectData::id);
    if (source == projects.end()) return std::nullopt;
    BatchCropCarry carry{*source, {}};
    for (const UUID& id : waiting)
        if (follows(id) && frames.contains(id)) carry.targets.push_back(id);
    if (carry.targets.empty()) return std::nullopt;
    return carry;
}

} // namespace tw
