/*
 * Sorts the projects of a finished import into batches and picks up the preparation of shared
 * clips. A shared import writes its own import record first, so it and a picker import end in the
 * same groupImportedProjects, which takes the record out of the state and either extends the
 * target batch or cuts new ones per media kind. Batches are changed in the state before the effect
 * that stores them is built, because that effect takes a copy. Clips still to be prepared are
 * listed as deferred before their work starts, so resumeDeferredSharedClips can pick up a run that
 * was stopped.
 */
#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsBatchGrouping.h"
#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsNoticeQueue.h"

#include "Features/TabBar/ProjectsTab/Projects/Domain/ImportFlowClient.h"
#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsBatchFlows.h"
#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsBatchRules.h"
#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsGridQueries.h"
#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsImportCases.h"
#include "Platform/Dependencies/DateGenerator.h"
#include "Platform/Dependencies/UUIDGenerator.h"
#include "Platform/Foundation/Localizer.h"
#include "UI/Core/LocalizedFormat.h"

#include <algorithm>
#include <set>

namespace tw {

namespace pa = ProjectsActions;
using Action = ProjectsReducer::Action;
using State = ProjectsReducer::State;
using Effect_ = Effect<Action>;
using CancelID = ProjectsReducer::CancelID;

namespace {

// For each id in order, the first listed project with it; ids without one are skipped.
std::vector<ProjectData> listedProjects(const std::vector<UUID>& ids, const State& state) {
    // Holds copies, so the result stays usable while callers change the state.
    std::vector<ProjectData> found;
    const auto& projects = state.projects();
    for (const auto& id : ids)
        if (auto it = std::ranges::find(projects, id, &ProjectData::id); it != projects.end()) found.push_back(*it);
    return found;
}

// Keeps the order of the input, which becomes the member order of a batch.
std::vector<ProjectData> ofKind(const std::vector<ProjectData>& projects, bool isVideo) {
    std::vector<ProjectData> kind;
    for (const auto& project : projects)
        if (project.type.isVideo() == isVideo) kind.push_back(project);
    return kind;
}

std::vector<UUID> idsOf(const std::vector<ProjectData>& projects) {
    std::vector<UUID> ids;
    for (const auto& project : projects) ids.push_back(project.id);
    return ids;
}

// Balanced chunks of at most the largest batch: 21 give 11 and 10, 41 give 14, 14 and 13.
std::vector<std::vector<UUID>> balancedChunks(const std::vector<UUID>& ids) {
    const std::size_t n = ids.size();
    // Both divisions round up. With a limit of 20, 21 ids give a count of (21 + 19) / 20 = 2 and a
    // size of (21 + 1) / 2 = 11, so the chunks hold 11 and 10. The floor of 1 on the count keeps
    // the next line from dividing by zero when there are no ids; the loop then never runs and the
    // result is empty.
    const std::size_t count = std::max<std::size_t>(1, (n + kLargestBatch - 1) / kLargestBatch);
    const std::size_t size = std::max<std::size_t>(1, (n + count - 1) / count);
    std::vector<std::vector<UUID>> chunks;
    for (std::size_t at = 0; at < n; at += size)
        chunks.emplace_back(ids.begin() + static_cast<std::ptrdiff_t>(at),
                            ids.begin() + static_cast<std::ptrdiff_t>(std::min(n, at + size)));
    return chunks;
}

// The next free default name. A translation without the number's placeholder
// would give every batch the same name, and the search for a free one would
// never end: such names are told apart by a number after them.
// New batches for one kind, appended in turn so each gets the next free default name.
void makeBatches(const std::vector<ProjectData>& projects, State& state, std::vector<UUID>& made) {
    for (auto& chunk : balancedChunks(idsOf(projects))) {
        // A chunk too small for a batch makes none: its projects stay in the list on their own and
        // `made` gets no id for it.
        if (chunk.size() < kSmallestBatch) continue;
        BatchGroup group;
        group.id = dependency<UUIDKey>()();
        // Looked up inside the loop: the batch pushed on the previous turn is in the state by now,
        // so its name counts as taken.
        group.name = projects_batch::defaultBatchName(state);
        group.memberIDs = std::move(chunk);
        made.push_back(group.id);
        state.modify(State::batchesKey, [&](std::vector<BatchGroup>& batches) { batches.push_back(std::move(group)); });
    }
}

// Call it after the batches have been changed, since batchWorkEffect copies the list as it stands
// at the call.
Effect_ sortAndSaveBatches(const State& state) {
    return Effect_::merge(Effect_::send(Action{pa::sort{}}), projects_batch::batchWorkEffect(state));
}

// `left` is at least 1, as the caller shows a notice only then. One leftover uses a text that
// takes the limit alone; more use a text that takes the limit and then the count, an order the
// translations have to match.
BatchNotice batchFullNotice(const BatchGroup& group, bool isVideo, std::size_t left) {
    const std::string limit = std::to_string(kLargestBatch);
    const std::string count = std::to_string(left);
    const std::string title = formatLocalized(localized("projects.batch_full.title", "Localizable"), {group.name});
    if (left == 1) {
        const auto key = isVideo ? "projects.batch_full.left_clip" : "projects.batch_full.left_photo";
        return {title, formatLocalized(localized(key, "Localizable"), {limit})};
    }
    const auto key = isVideo ? "projects.batch_full.left_clips" : "projects.batch_full.left_photos";
    return {title, formatLocalized(localized(key, "Localizable"), {limit, count})};
}

// The member whose look the new members take: the clip open in the editor,
// else the cover, else the old members in order; only one that was already a
// member and follows the look.
std::optional<UUID> lookSource(const BatchGroup& before, const BatchGroup& after, const State& state) {
    // The strip on screen may belong to another batch and the cover may have a look of its own, so
    // these are mere candidates and the loop below decides. When no old member follows the shared
    // look the result is empty, and the new members keep their own.
    std::vector<UUID> choices;
    if (const auto strip = projects_batch::makeBatchEditorState(state)) choices.push_back(strip->currentID);
    if (const auto cover = before.effectiveCoverID()) choices.push_back(*cover);
    choices.insert(choices.end(), before.memberIDs.begin(), before.memberIDs.end());
    for (const auto& id : choices)
        if (before.isMember(id) && after.isMember(id) && !after.ownLookIDs.contains(id)) return id;
    return std::nullopt;
}

// Writes the look into the followers at once and hands the changed projects
// to the batch writer; their thumbnails are stale until rendered again.
Effect_ spreadLook(const ProjectData& look, const std::vector<UUID>& targets, State& state) {
    // Passes false for the crop, so the new members take the look and keep their own crop.
    return projects_batch::applyGradeToBatch(look, targets, /*includesCrop*/ false, dependency<DateKey>()(), state);
}

// Adds without checking for ids already listed; resumeDeferredSharedClips copes with duplicates.
// Callers store the list afterwards with saveDeferredSharedClipIDs.
void appendDeferred(const std::vector<ProjectData>& clips, State& state) {
    state.modify(State::deferredSharedClipIDsKey, [&](std::vector<UUID>& ids) {
        for (const auto& clip : clips) ids.push_back(clip.id);
    });
}

} // namespace

Effect_ ProjectsBatchGrouping::groupImportedProjects(State& state, bool opensEditor) {
    if (!state.batchImport()) return Effect_::none();
    // A copy, because the next line clears the record in the state. Clearing it this early also
    // makes a second finishing action return at the check above.
    const BatchImportState finished = *state.batchImport();
    state.set(State::batchImportKey, std::nullopt);
    state.set(State::pendingICloudBatchImportKey, std::nullopt);

    const std::vector<ProjectData> imported = listedProjects(finished.importedIDs, state);
    const auto photos = ofKind(imported, /*isVideo*/ false);
    if (!photos.empty())
        state.modify(State::renderedBatchThumbnailIDsKey, [&](std::set<UUID>& ids) {
            // Photos count as rendered from the start, so prepareBatch leaves them out of its
            // thumbnail run; videos are not entered here.
            for (const auto& photo : photos) ids.insert(photo.id);
        });
    if (imported.empty()) {
        projects_batch::presentImportFailures(finished.failures, state);
        return Effect_::none();
    }
    // The target may have been removed while the import ran. Then it is not found, and the
    // projects are grouped as if no target had been named.
    if (finished.targetGroupID) {
        const auto& batches = state.batches();
        const auto target = std::ranges::find(batches, *finished.targetGroupID, &BatchGroup::id);
        if (target != batches.end()) {
            auto effect = addImportedToBatch(imported, static_cast<std::size_t>(target - batches.begin()), state);
            projects_batch::presentImportFailures(finished.failures, state);
            return effect;
        }
    }

    std::vector<UUID> made;
    // Videos go first, so with 3 videos and 2 photos `made` starts with the video batch, and that
    // is the one opened below.
    makeBatches(ofKind(imported, /*isVideo*/ true), state, made);
    makeBatches(photos, state, made);
    std::vector<Effect_> effects{sortAndSaveBatches(state)};
    // Nothing is opened over an export or another screen. A new batch wins over a single project;
    // one video plus one photo make no batch and are two projects, so nothing opens for them.
    if (opensEditor && !exportPresentation(state) && state.path().empty()) {
        std::optional<Action> opening;
        if (!made.empty()) opening = Action{pa::batchTapped{made.front()}};
        else if (imported.size() == 1) opening = Action{pa::projectSelected{imported.front()}};
        if (opening) {
            // Failures found while the editor is up, this import's own among them, wait for it to close.
            state.set(State::heldImportFailuresKey, state.heldImportFailures().value_or(ImportFailures{}));
            effects.push_back(Effect_::send(std::move(*opening)));
        }
    }
    // Has to follow the block above: when an editor is about to open, the held record exists by
    // now and the failures join it instead of raising an alert.
    projects_batch::presentImportFailures(finished.failures, state);
    return Effect_::merge(std::move(effects));
}

// `projects` must not be empty and `batchIndex` must be valid for the current list. Works with two
// snapshots: `before` tells old members from new ones, and `after` is the batch with the accepted
// projects.
Effect_ ProjectsBatchGrouping::addImportedToBatch(const std::vector<ProjectData>& projects, std::size_t batchIndex,
                                                  State& state) {
    const BatchGroup before = state.batches()[batchIndex];
    const auto& listed = state.projects();
    // The batch's first member sets the kind when it is listed; otherwise the first new project
    // does.
    bool isVideo = projects.front().type.isVideo();
    if (!before.memberIDs.empty())
        if (auto first = std::ranges::find(listed, before.memberIDs.front(), &ProjectData::id); first != listed.end())
            isVideo = first->type.isVideo();

    std::vector<UUID> candidates;
    for (const auto& project : ofKind(projects, isVideo))
        if (!before.isMember(project.id)) candidates.push_back(project.id);
    const std::size_t members = before.memberIDs.size();
    // Avoids unsigned wrap-around when the batch is already at or over the limit. With a limit of
    // 20, 18 members and 5 candidates, room and accepted are 2 and the notice below reports 3
    // left.
    const std::size_t room = members >= kLargestBatch ? 0 : kLargestBatch - members;
    const std::size_t accepted = std::min(room, candidates.size());
    state.modify(State::batchesKey, [&](std::vector<BatchGroup>& batches) {
        auto& ids = batches[batchIndex].memberIDs;
        ids.insert(ids.end(), candidates.begin(), candidates.begin() + static_cast<std::ptrdiff_t>(accepted));
    });
    std::vector<Effect_> effects{sortAndSaveBatches(state)};
    if (const std::size_t left = candidates.size() - accepted; left > 0)
        showNotice(state, batchFullNotice(before, isVideo, left));

    const BatchGroup after = state.batches()[batchIndex];
    if (after.syncLook && accepted > 0) {
        if (const auto source = lookSource(before, after, state)) {
            const auto& current = state.projects();
            if (auto look = std::ranges::find(current, *source, &ProjectData::id); look != current.end()) {
                // Copied because spreading the look changes the project list that `look` points
                // into.
                const ProjectData lookProject = *look;
                effects.push_back(spreadLook(lookProject, after.syncTargets(*source), state));
            }
        }
    }
    // Comes last, so the session of an open editor is rebuilt from the new member list and looks.
    projects_batch::refreshEditorBatchSession(state);
    return Effect_::merge(std::move(effects));
}

Effect_ ProjectsBatchGrouping::groupSharedProjects(const std::vector<UUID>& ids, State& state) {
    if (state.batchImport()) return Effect_::none();
    BatchImportState record;
    record.phase = BatchImportState::preparing{};
    record.isPhotosOnly = false;
    record.importedIDs = ids;
    const auto clips = ofKind(listedProjects(ids, state), /*isVideo*/ true);

    if (exportPresentation(state)) {
        // Prepared once the export screen is gone, by resumeDeferredSharedClips.
        appendDeferred(clips, state);
        saveDeferredSharedClipIDs(state);
        // The record is set just for the next call, which does nothing without one. The projects
        // are grouped now although their clips are not prepared yet, and no editor opens because
        // an export is up.
        state.set(State::batchImportKey, std::move(record));
        return groupImportedProjects(state, /*opensEditor*/ true);
    }
    if (!clips.empty()) {
        record.total = static_cast<std::int64_t>(clips.size());
        state.set(State::batchImportKey, std::move(record));
        // Listed and stored before the work begins, so clips whose preparation is cut short are
        // still known to resumeDeferredSharedClips.
        appendDeferred(clips, state);
        saveDeferredSharedClipIDs(state);
        // Runs under the cancel id of a picker import, so the same cancel stops it. Grouping waits
        // for batchImportFinished, which follows the last clip.
        return prepareClips(clips, /*finishesImport*/ true).cancellable(CancelID::batchImport, /*cancelInFlight*/ true);
    }
    saveDeferredSharedClipIDs(state);
    state.set(State::batchImportKey, std::move(record));
    return groupImportedProjects(state, /*opensEditor*/ true);
}

Effect_ ProjectsBatchGrouping::resumeDeferredSharedClips(State& state) {
    std::vector<UUID> kept;
    std::vector<ProjectData> clips;
    std::set<UUID> queued;
    const auto& projects = state.projects();
    for (const auto& id : state.deferredSharedClipIDs()) {
        auto found = std::ranges::find(projects, id, &ProjectData::id);
        if (found == projects.end()) continue;
        // An id stays listed while its clip is being prepared, so a run that is stopped early can
        // start again from the same list.
        kept.push_back(id);
        // An id listed twice is prepared once.
        if (queued.insert(id).second) clips.push_back(*found);
    }
    state.set(State::deferredSharedClipIDsKey, std::move(kept));
    saveDeferredSharedClipIDs(state);
    if (clips.empty()) return Effect_::none();
    return prepareClips(std::move(clips), /*finishesImport*/ false)
        .cancellable(CancelID::deferredClipPreparation, /*cancelInFlight*/ true);
}

Effect_ ProjectsBatchGrouping::prepareClips(std::vector<ProjectData> clips, bool finishesImport) {
    return Effect_::run([clips = std::move(clips), finishesImport](Send<Action> send, std::stop_token stop) {
        const ImportFlowClient flow = dependency<ImportFlowClient>();
        for (const auto& clip : clips) {
            if (stop.stop_requested()) return;
            // A clip that cannot be prepared is still reported, unchanged and without a graded
            // thumbnail, so it does not hold up the clips after it.
            auto prepared = flow.prepareVideo(clip, std::nullopt);
            if (prepared) send(Action{pa::batchImportItemPrepared{std::move(prepared->project), prepared->hasGradedThumbnail}});
            else send(Action{pa::batchImportItemPrepared{clip, false}});
        }
        // A stopped run sends no finish: a cancel tap has already grouped the projects itself.
        if (finishesImport && !stop.stop_requested()) send(Action{pa::batchImportFinished{}});
    });
}

namespace projects_cases {

Effect_ handle(State& state, const pa::groupSharedProjects& shared) {
    return ProjectsBatchGrouping::groupSharedProjects(shared.value, state);
}

} // namespace projects_cases

} // namespace tw
