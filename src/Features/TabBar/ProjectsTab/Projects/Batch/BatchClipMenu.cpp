#include "Features/TabBar/ProjectsTab/Projects/Batch/BatchClipMenu.h"

#include "Features/TabBar/ProjectsTab/Projects/Batch/BatchLook.h"

#include <algorithm>

namespace tw {

namespace {

bool contains(std::span<const UUID> ids, const UUID& id) { return std::ranges::find(ids, id) != ids.end(); }

bool follows(const BatchGroup& group, const UUID& id) {
    return group.syncLook && group.isMember(id) && !group.ownLookIDs.contains(id);
}

std::optional<std::ptrdiff_t> moveTarget(const BatchClipAction& action, std::ptrdiff_t from, std::ptrdiff_t count) {
    using namespace batch_clip_action;
    if (std::holds_alternative<moveLeft>(action)) return from - 1;
    if (std::holds_alternative<moveRight>(action)) return from + 1;
    if (std::holds_alternative<moveToStart>(action)) return 0;
    if (std::holds_alternative<moveToEnd>(action)) return count - 1;
    return std::nullopt;
}

} // namespace

std::vector<UUID> selectedBatchMembers(const BatchGroup& group, std::span<const UUID> clipIDs) {
    std::vector<UUID> selected;
    for (const UUID& id : clipIDs)
        if (group.isMember(id)) selected.push_back(id);
    return selected;
}

std::optional<UUID> ownLookSource(const BatchGroup& group, const UUID& current, std::span<const UUID> selected) {
    std::vector<UUID> followers;
    if (follows(group, current)) followers.push_back(current);
    for (const UUID& id : group.memberIDs)
        if (follows(group, id)) followers.push_back(id);
    if (followers.empty()) return std::nullopt;
    const auto outside = std::ranges::find_if(followers, [&](const UUID& id) { return !contains(selected, id); });
    return outside != followers.end() ? *outside : followers.front();
}

BatchPastePlan planBatchPaste(const BatchGroup& group, std::span<const UUID> base, const UUID& current,
                              bool isPhotoBatch) {
    const bool spreads = std::ranges::any_of(base, [&](const UUID& id) { return follows(group, id); });
    BatchPastePlan plan;
    for (const UUID& id : group.memberIDs)
        if (contains(base, id) || (spreads && follows(group, id))) plan.targets.push_back(id);
    plan.editorTakesGrade = contains(plan.targets, current);
    for (const UUID& id : plan.targets) {
        if (plan.editorTakesGrade && follows(group, current)) {
            if (isPhotoBatch || (id != current && !follows(group, id))) plan.writeList.push_back(id);
        } else if (id != current) {
            plan.writeList.push_back(id);
        }
    }
    return plan;
}

std::optional<std::vector<UUID>> movedBatchMembers(const BatchGroup& group, const UUID& subject,
                                                   const BatchClipAction& action) {
    const auto at = std::ranges::find(group.memberIDs, subject);
    if (at == group.memberIDs.end()) return std::nullopt;
    const std::ptrdiff_t from = at - group.memberIDs.begin();
    const auto count = static_cast<std::ptrdiff_t>(group.memberIDs.size());
    const auto to = moveTarget(action, from, count);
    if (!to || *to == from || *to < 0 || *to >= count) return std::nullopt;
    std::vector<UUID> members = group.memberIDs;
    members.erase(members.begin() + from);
    members.insert(members.begin() + *to, subject);
    return members;
}

std::optional<BatchGroup> withoutBatchMembers(const BatchGroup& group, std::span<const UUID> removed) {
    BatchGroup kept = group;
    std::erase_if(kept.memberIDs, [&](const UUID& id) { return contains(removed, id); });
    std::erase_if(kept.ownLookIDs, [&](const UUID& id) { return contains(removed, id); });
    if (kept.memberIDs.size() < 2) return std::nullopt;
    return kept;
}

std::optional<CropState> carriedCrop(const ProjectData& source, const UUID& target, const BatchFrameSizes& frames) {
    const auto from = frames.find(source.id);
    const auto to = frames.find(target);
    if (from == frames.end() || to == frames.end()) return std::nullopt;
    return BatchLook::transferCrop(source.crop, from->second, to->second);
}

ProjectData copiedLook(const ProjectData& project) {
    ProjectData look = project;
    look.previewImage = nullptr;
    look.dropStills();
    look.masks.clear();
    return look;
}

} // namespace tw
