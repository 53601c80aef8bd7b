#include "Features/TabBar/ProjectsTab/Projects/Batch/BatchGradeApplication.h"

#include "Features/TabBar/ProjectsTab/Projects/Batch/BatchLook.h"

#include <algorithm>
#include <optional>

namespace tw {

namespace {

std::optional<Size2D> frameOf(const BatchFrameSizes& frames, const UUID& id) {
    const auto found = frames.find(id);
    return found == frames.end() ? std::nullopt : std::optional<Size2D>(found->second);
}

} // namespace

BatchGradeApplication applyGradeToBatch(const ProjectData& look, std::span<const UUID> targets, bool includesCrop,
                                        Date editDate, std::vector<ProjectData>& projects,
                                        const BatchFrameSizes& frames) {
    BatchGradeApplication result;
    const auto lookFrame = frameOf(frames, look.id);
    for (const UUID& id : targets) {
        const auto found = std::ranges::find(projects, id, &ProjectData::id);
        if (found == projects.end()) continue;
        ProjectData copy = *found;
        const bool same = BatchLook::sameSharedLook(copy, look);
        if (!same) BatchLook::apply(look, copy);
        if (same && !includesCrop) continue;
        if (includesCrop) {
            const auto targetFrame = frameOf(frames, id);
            if (lookFrame && targetFrame) {
                const CropState carried = BatchLook::transferCrop(look.crop, *lookFrame, *targetFrame);
                if (!BatchLook::cropsMatch(carried, copy.crop)) copy.crop = carried;
                else if (same) continue;
            } else {
                result.waiting.push_back(id);
                if (same) continue;
            }
        }
        copy.editDate = editDate;
        *found = copy;
        result.changed.push_back(std::move(copy));
    }
    return result;
}

} // namespace tw
