#include "Features/TabBar/ProjectsTab/BatchExport/Domain/BatchExportOpening.h"

#include "Features/TabBar/ProjectsTab/BatchExport/Domain/BatchRenderGate.h"
#include "Platform/Foundation/Localizer.h"

#include <algorithm>

namespace tw::batch_export {

BatchExportOpening opening(const BatchGroup* group, const std::vector<ProjectData>& projects,
                           const std::vector<UUID>& deferredSharedClipIDs, const std::optional<std::set<UUID>>& only,
                           BatchExportEncoders encoders) {
    if (!group) return std::monostate{};
    std::vector<ProjectData> members;
    for (const UUID& id : group->memberIDs) {
        if (only && !only->contains(id)) continue;
        const auto found = std::ranges::find(projects, id, &ProjectData::id);
        if (found != projects.end()) members.push_back(*found);
    }
    if (members.empty()) return std::monostate{};
    const bool preparing = std::ranges::any_of(members, [&](const ProjectData& p) {
        return std::ranges::find(deferredSharedClipIDs, p.id) != deferredSharedClipIDs.end();
    });
    if (preparing)
        return BatchExportPreparing{localized("batch.export.preparing_title"), localized("batch.export.preparing_message")};
    return BatchExportState(group->name, members, std::move(encoders));
}

void waitForRenderGate() {
    BatchRenderGate& gate = BatchRenderGate::shared();
    gate.acquire();
    gate.release();
}

} // namespace tw::batch_export
