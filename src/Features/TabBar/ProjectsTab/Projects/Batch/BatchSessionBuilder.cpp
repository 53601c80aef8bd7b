#include "Features/TabBar/ProjectsTab/Projects/Batch/BatchSessionBuilder.h"

#include <algorithm>

namespace tw {

const BatchGroup* batchGroupHolding(std::span<const BatchGroup> batches, const UUID& project) {
    const auto found = std::ranges::find_if(batches, [&](const BatchGroup& g) { return g.isMember(project); });
    return found == batches.end() ? nullptr : &*found;
}

std::optional<BatchSession> makeBatchSession(const UUID& clip, const std::optional<BatchSession>& previous,
                                             const BatchSessionSources& sources) {
    const BatchGroup* group = batchGroupHolding(sources.batches, clip);
    if (!group) return std::nullopt;

    BatchSession session;
    for (const UUID& member : group->memberIDs) {
        const auto found = std::ranges::find(sources.projects, member, &ProjectData::id);
        if (found != sources.projects.end()) session.projects.append(*found);
    }
    const auto shown = std::ranges::find(sources.projects, clip, &ProjectData::id);
    // Nothing tells an unlisted clip's kind; it counts as video.
    const bool isVideo = shown == sources.projects.end() || shown->type.isVideo();

    session.groupID = group->id;
    session.currentID = previous && group->isMember(previous->currentID) ? previous->currentID : clip;
    session.syncLook = group->syncLook;
    session.ownLookIDs = group->ownLookIDs;
    session.canPasteGrade = sources.clipboardIsVideo == isVideo;
    session.coverID = group->effectiveCoverID();
    session.itemNoun = isVideo ? "clip" : "photo";
    session.memberCount = static_cast<std::int64_t>(group->memberIDs.size());
    session.isRenderingThumbnails = std::ranges::any_of(
        group->memberIDs, [&](const UUID& id) { return sources.staleThumbnailIDs.contains(id); });
    if (previous)
        for (const auto& [id, history] : previous->histories)
            if (group->isMember(id)) session.histories.emplace(id, history);
    return session;
}

BatchSessionRefresh refreshedBatchSession(const std::optional<BatchSession>& held, const UUID& shownProjectID,
                                          const BatchSessionSources& sources) {
    const UUID& clip = held ? held->currentID : shownProjectID;
    std::optional<BatchSession> built = makeBatchSession(clip, held, sources);
    if (!BatchSession::differsForEditor(held, built)) return {};
    return {true, std::move(built)};
}

} // namespace tw
