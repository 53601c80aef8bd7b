#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsSelectionCases.h"
#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsNoticeQueue.h"

#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsBatchFlows.h"
#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsBatchRules.h"
#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsGridQueries.h"
#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsPersistenceEffects.h"
#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsStoreNotice.h"
#include "Platform/Dependencies/UUIDGenerator.h"
#include "Platform/Foundation/Localizer.h"
#include "UI/Core/LocalizedFormat.h"

#include <algorithm>
#include <set>

namespace tw::projects_cases {

namespace {

using Effect_ = Effect<Action>;

const BatchGroup* batchWithID(const State& state, const UUID& id) {
    auto found = std::ranges::find(state.batches(), id, &BatchGroup::id);
    return found == state.batches().end() ? nullptr : &*found;
}

const ProjectData* projectWithID(const State& state, const UUID& id) {
    auto found = std::ranges::find(state.projects(), id, &ProjectData::id);
    return found == state.projects().end() ? nullptr : &*found;
}

// The projects whose ids are in `ids`, in list order.
template <class Ids>
std::vector<ProjectData> listedAmong(const State& state, const Ids& ids) {
    // A selection is a set: looked up, not walked, so selecting all of a large
    // library and acting on it stays linear in the library.
    const auto among = [&](const UUID& id) {
        if constexpr (requires { ids.contains(id); }) return ids.contains(id);
        else return std::ranges::find(ids, id) != std::ranges::end(ids);
    };
    std::vector<ProjectData> taken;
    for (const auto& project : state.projects())
        if (among(project.id)) taken.push_back(project);
    return taken;
}

void removeBatch(State& state, const UUID& id) {
    state.modify(State::batchesKey,
                 [&](std::vector<BatchGroup>& groups) { std::erase_if(groups, [&](const BatchGroup& g) { return g.id == id; }); });
}

bool firstMemberIsVideo(const State& state, const BatchGroup& group) {
    if (group.memberIDs.empty()) return true;
    const ProjectData* first = projectWithID(state, group.memberIDs.front());
    return !first || first->type.isVideo();
}

// Trims white space and line breaks at both ends.
std::string trimmed(const std::string& text) {
    constexpr std::string_view blanks = " \t\n\r\v\f";
    const auto start = text.find_first_not_of(blanks);
    if (start == std::string::npos) return {};
    return text.substr(start, text.find_last_not_of(blanks) - start + 1);
}

// The first `count` characters (not bytes) of UTF-8 text.
std::string prefixCharacters(const std::string& text, std::size_t count) {
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
        if (characters++ == count) return text.substr(0, i);
    }
    return text;
}

} // namespace

Effect_ handle(State& state, const pa::selectTapped&) {
    state.set(State::isSelectingKey, true);
    state.set(State::selectedProjectIDsKey, {});
    return Effect_::none();
}

Effect_ handle(State& state, const pa::cancelSelectionTapped&) {
    state.set(State::isSelectingKey, false);
    state.set(State::selectedProjectIDsKey, {});
    return Effect_::none();
}

Effect_ handle(State& state, const pa::selectAllTapped&) {
    if (state.selectedProjectIDs().size() == state.projects().size()) {
        state.set(State::selectedProjectIDsKey, {});
        return Effect_::none();
    }
    std::set<UUID> all;
    for (const auto& project : state.projects()) all.insert(project.id);
    state.set(State::selectedProjectIDsKey, std::move(all));
    return Effect_::none();
}

Effect_ handle(State& state, const pa::toggleProjectSelection& toggled) {
    state.modify(State::selectedProjectIDsKey, [&](std::set<UUID>& ids) {
        if (!ids.erase(toggled.value)) ids.insert(toggled.value);
    });
    return Effect_::none();
}

Effect_ handle(State& state, const pa::deleteSelectedTapped&) {
    auto taken = listedAmong(state, state.selectedProjectIDs());
    state.set(State::isSelectingKey, false);
    state.set(State::selectedProjectIDsKey, {});
    return deleteProjectsEffect(std::move(taken));
}

Effect_ handle(State& state, const pa::makeBatchTapped&) {
    if (auto refusal = validateMakeBatch(state)) {
        showNotice(state, BatchNotice{localized("projects.make_batch.cant_title", "Localizable"), *refusal});
        return Effect_::none();
    }
    if (!canMakeBatch(state)) return Effect_::none();
    std::vector<UUID> members;
    for (const auto& project : listedAmong(state, state.selectedProjectIDs())) members.push_back(project.id);
    const std::set<UUID> memberSet(members.begin(), members.end());
    const auto isMember = [&](const UUID& id) { return memberSet.contains(id); };

    std::optional<std::string> proposed;
    // The first batch in grid order that gives up a member lends its name.
    for (const auto& entry : gridEntries(state)) {
        if (!entry.members) continue;
        const BatchGroup& group = state.batches()[entry.place.first];
        if (std::ranges::any_of(group.memberIDs, isMember)) {
            proposed = group.name;
            break;
        }
    }
    for (std::size_t i = 0; i < state.batches().size(); ++i)
        state.modify(State::batchesKey, [&](std::vector<BatchGroup>& groups) { std::erase_if(groups[i].memberIDs, isMember); });
    state.modify(State::batchesKey, [](std::vector<BatchGroup>& groups) {
        std::erase_if(groups, [](const BatchGroup& g) { return g.memberIDs.size() < 2; });
    });
    const bool nameTaken = proposed && std::ranges::any_of(state.batches(), [&](const BatchGroup& g) { return g.name == *proposed; });
    BatchGroup made;
    made.id = dependency<UUIDKey>()();
    made.name = proposed && !nameTaken ? *proposed : projects_batch::defaultBatchName(state);
    made.memberIDs = std::move(members);
    state.modify(State::batchesKey, [&](std::vector<BatchGroup>& groups) { groups.push_back(std::move(made)); });
    state.set(State::isSelectingKey, false);
    state.set(State::selectedProjectIDsKey, {});
    return projects_batch::batchWorkEffect(state);
}

Effect_ handle(State& state, const pa::batchTapped& tapped) {
    const BatchGroup* group = batchWithID(state, tapped.value);
    if (!group) return Effect_::none();
    const auto opening = group->clipToOpen();
    const ProjectData* project = opening ? projectWithID(state, *opening) : nullptr;
    // A member whose record could not be read is not listed: the batch opens at its first listed member.
    for (auto id = group->memberIDs.begin(); !project && id != group->memberIDs.end(); ++id)
        project = projectWithID(state, *id);
    return project ? Effect_::send(Action{pa::projectSelected{*project}}) : Effect_::none();
}

Effect_ handle(State& state, const pa::toggleBatchSelection& toggled) {
    const BatchGroup* group = batchWithID(state, toggled.value);
    if (!group) return Effect_::none();
    const auto members = group->memberIDs;
    state.modify(State::selectedProjectIDsKey, [&](std::set<UUID>& ids) {
        const bool allSelected = std::ranges::all_of(members, [&](const UUID& id) { return ids.contains(id); });
        for (const auto& id : members) {
            if (allSelected) ids.erase(id);
            else ids.insert(id);
        }
    });
    return Effect_::none();
}

Effect_ handle(State& state, const pa::renameBatchTapped& tapped) {
    const BatchGroup* group = batchWithID(state, tapped.value);
    if (!group) return Effect_::none();
    const std::string name = group->name;
    state.set(State::renamingBatchIDKey, tapped.value);
    state.set(State::batchNameDraftKey, name);
    return Effect_::none();
}

Effect_ handle(State& state, const pa::renameBatchConfirmed&) {
    const std::string name = trimmed(state.batchNameDraft());
    if (name.empty()) return Effect_::none();
    const auto id = state.renamingBatchID();
    if (!id || !batchWithID(state, *id)) return Effect_::none();
    state.modify(State::batchesKey, [&](std::vector<BatchGroup>& groups) {
        std::ranges::find(groups, *id, &BatchGroup::id)->name = prefixCharacters(name, kLongestBatchName);
    });
    state.set(State::renamingBatchIDKey, std::nullopt);
    return projects_batch::batchWorkEffect(state);
}

Effect_ handle(State& state, const pa::renameBatchCancelled&) {
    state.set(State::renamingBatchIDKey, std::nullopt);
    return Effect_::none();
}

Effect_ handle(State& state, const pa::ungroupBatchTapped& tapped) {
    state.set(State::pendingUngroupBatchIDKey, tapped.value);
    return Effect_::none();
}

Effect_ handle(State& state, const pa::ungroupBatchConfirmed&) {
    const auto id = state.pendingUngroupBatchID();
    if (!id) return Effect_::none();
    state.set(State::pendingUngroupBatchIDKey, std::nullopt);
    removeBatch(state, *id);
    return projects_batch::batchWorkEffect(state);
}

Effect_ handle(State& state, const pa::ungroupBatchCancelled&) {
    state.set(State::pendingUngroupBatchIDKey, std::nullopt);
    return Effect_::none();
}

Effect_ handle(State& state, const pa::deleteBatchTapped& tapped) {
    const BatchGroup* group = batchWithID(state, tapped.value);
    if (!group) return Effect_::none();
    const auto count = static_cast<std::int64_t>(group->memberIDs.size());
    const bool isVideo = firstMemberIsVideo(state, *group);
    state.set(State::pendingBatchDeletionIDKey, tapped.value);
    state.set(State::pendingBatchDeletionCountKey, count);
    state.set(State::pendingBatchDeletionIsVideoKey, isVideo);
    return Effect_::none();
}

Effect_ handle(State& state, const pa::deleteBatchConfirmed&) {
    const auto id = state.pendingBatchDeletionID();
    const BatchGroup* group = id ? batchWithID(state, *id) : nullptr;
    state.set(State::pendingBatchDeletionIDKey, std::nullopt);
    if (!group) return Effect_::none();
    const auto members = group->memberIDs;
    removeBatch(state, *id);
    return Effect_::merge(projects_batch::batchWorkEffect(state), deleteProjectsEffect(listedAmong(state, members)));
}

Effect_ handle(State& state, const pa::deleteBatchCancelled&) {
    state.set(State::pendingBatchDeletionIDKey, std::nullopt);
    return Effect_::none();
}

Effect_ handle(State& state, const pa::batchNoticeShown& shown) {
    showNotice(state, shown.value);
    return Effect_::none();
}

Effect_ handle(State& state, const pa::batchNoticeDismissed&) {
    noticeRead(state);
    return Effect_::none();
}

Effect_ handle(State& state, const pa::batchSyncConfirmed&) {
    const auto confirmation = state.batchSyncConfirmation();
    if (!confirmation) return Effect_::none();
    state.set(State::batchSyncConfirmationKey, std::nullopt);
    if (!batchWithID(state, confirmation->groupID)) return Effect_::none();
    bool hadOwnLook = false;
    state.modify(State::batchesKey, [&](std::vector<BatchGroup>& groups) {
        auto& group = *std::ranges::find(groups, confirmation->groupID, &BatchGroup::id);
        group.syncLook = true;
        hadOwnLook = group.ownLookIDs.erase(confirmation->source.id) > 0;
    });
    if (hadOwnLook) projects_batch::refreshEditorBatchSession(state);
    // The look spread is the member's newest: one stored while the question was up replaces the one asked with.
    ProjectData source = confirmation->source;
    if (const ProjectData* held = projectWithID(state, source.id); held && held->revision > source.revision) source = *held;
    return Effect_::merge(projects_batch::syncBatchFromSource(source, true, true, state),
                          projects_batch::batchWorkEffect(state));
}

Effect_ handle(State& state, const pa::batchSyncDismissed&) {
    state.set(State::batchSyncConfirmationKey, std::nullopt);
    return Effect_::none();
}

Effect_ handle(State& state, const pa::batchThumbnailRendered& rendered) {
    if (!projectWithID(state, rendered.id)) return Effect_::none();
    state.modify(State::projectsKey, [&](std::vector<ProjectData>& projects) {
        std::ranges::find(projects, rendered.id, &ProjectData::id)->previewImage = rendered.image.pixels;
    });
    state.modify(State::renderedBatchThumbnailIDsKey, [&](std::set<UUID>& ids) { ids.insert(rendered.id); });
    state.modify(State::staleBatchThumbnailIDsKey, [&](std::set<UUID>& ids) { ids.erase(rendered.id); });
    projects_batch::refreshEditorBatchSession(state);
    return storeBatchThumbnailEffect(rendered.id, rendered.image);
}

Effect_ handle(State& state, const pa::batchThumbnailFailed& failed) {
    state.modify(State::staleBatchThumbnailIDsKey, [&](std::set<UUID>& ids) { ids.erase(failed.value); });
    projects_batch::refreshEditorBatchSession(state);
    return Effect_::none();
}

Effect_ handle(State& state, const pa::batchClipImagesCompacted& compacted) {
    projects_batch::applyCompactedClipImages(compacted.from, compacted.to, state);
    return Effect_::none();
}

Effect_ handle(State& state, const pa::batchFramesMeasured& measured) {
    return projects_batch::storeBatchFrames(measured.value, measured.cropSourceID, measured.waiting, state);
}

Effect_ handle(State& state, const pa::exportBatchTapped& tapped) {
    const BatchGroup* group = batchWithID(state, tapped.value);
    if (!group) return Effect_::none();
    return projects_batch::startBatchExport(BatchGroup(*group), std::nullopt, state);
}

Effect_ handle(State& state, const pa::addClipsTapped& tapped) {
    const BatchGroup* group = batchWithID(state, tapped.value);
    if (!group || refusesImport(state)) return Effect_::none();
    // A running import takes no new items; the notice says so and nothing opens.
    if (state.batchImport()) return Effect_::send(Action{pa::batchNoticeShown{BatchNotice::importBusy()}});
    if (group->memberIDs.size() >= kFullBatch) {
        const bool isVideo = firstMemberIsVideo(state, *group);
        const auto title = formatLocalized(localized("projects.batch_full.title", "Localizable"), {group->name});
        const auto message = formatLocalized(
            localized(isVideo ? "projects.batch_full.make_new_clips" : "projects.batch_full.make_new_photos",
                      "Localizable"),
            {std::to_string(kFullBatch)});
        showNotice(state, BatchNotice{title, message});
        return Effect_::none();
    }
    state.set(State::addClipsGroupIDKey, tapped.value);
    state.set(State::addClipsSelectionKey, {});
    state.set(State::isPresentedAddClipsPickerKey, true);
    return Effect_::none();
}

} // namespace tw::projects_cases
