#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsBatchFlows.h"
#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsNoticeQueue.h"

#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsBatchGrouping.h"
#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsPersistenceEffects.h"

#include "Common/Utils/MediaImport/ImportedClipPreparer.h"
#include "Features/TabBar/ProjectsTab/BatchExport/Domain/BatchExportOpening.h"
#include "Features/TabBar/ProjectsTab/Projects/Batch/BatchClipEdits.h"
#include "Features/TabBar/ProjectsTab/Projects/Batch/BatchClipMenu.h"
#include "Features/TabBar/ProjectsTab/Projects/Batch/BatchEditsWriter.h"
#include "Features/TabBar/ProjectsTab/Projects/Batch/BatchFrames.h"
#include "Features/TabBar/ProjectsTab/Projects/Batch/BatchGradeApplication.h"
#include "Features/TabBar/ProjectsTab/Projects/Batch/BatchLook.h"
#include "Features/TabBar/ProjectsTab/Projects/Batch/BatchSessionBuilder.h"
#include "Features/TabBar/ProjectsTab/Projects/Batch/BatchThumbnails.h"
#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsGridQueries.h"
#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsPreviewEffects.h"
#include "Persistence/BatchGroups/BatchWriteGeneration.h"
#include "Platform/Dependencies/ClockKey.h"
#include "Platform/Dependencies/DateGenerator.h"
#include "Platform/Foundation/Localizer.h"
#include "UI/Core/LocalizedFormat.h"

#include <algorithm>
#include <ranges>

namespace tw::projects_batch {

namespace pa = ProjectsActions;

namespace {

using Effect_ = Effect<Action>;

constexpr std::string_view kDeferredSharedClipIDsKey = "deferredSharedClipIDs";

std::set<UUID> listedIDs(const State& state) {
    std::set<UUID> ids;
    for (const auto& project : state.projects()) ids.insert(project.id);
    return ids;
}

const ProjectData* listed(const State& state, const UUID& id) {
    const auto found = std::ranges::find(state.projects(), id, &ProjectData::id);
    return found == state.projects().end() ? nullptr : &*found;
}

bool contains(const std::vector<UUID>& ids, const UUID& id) { return std::ranges::find(ids, id) != ids.end(); }

// An editor's copy of a grade that the list already holds a newer one of: a
// store asked for before a switch or a spread, arriving after it.
bool isOlderThanListed(const ProjectData& handed, const State& state) {
    const ProjectData* held = listed(state, handed.id);
    return held && handed.revision < held->revision;
}

BatchSessionSources sessionSources(const State& state) {
    const auto& copied = state.copiedGrade();
    return {state.projects(), state.batches(), copied ? std::optional<bool>(copied->isVideo) : std::nullopt,
            state.staleBatchThumbnailIDs()};
}

void storeGroup(State& state, const BatchGroup& group) {
    state.modify(State::batchesKey, [&](std::vector<BatchGroup>& groups) {
        const auto found = std::ranges::find(groups, group.id, &BatchGroup::id);
        if (found != groups.end()) *found = group;
    });
}

void removeGroup(State& state, const UUID& id) {
    state.modify(State::batchesKey, [&](std::vector<BatchGroup>& groups) { std::erase_if(groups, [&](const BatchGroup& g) { return g.id == id; }); });
}

Effect_ rememberLastOpened(const UUID& clip, State& state) {
    const BatchGroup* group = state.batchGroup(clip);
    if (!group || group->lastOpenedID == clip) return Effect_::none();
    BatchGroup opened = *group;
    opened.lastOpenedID = clip;
    storeGroup(state, opened);
    return batchWorkEffect(state);
}

// The batch writer runs on the effect's thread; the generation was drawn when
// the edit was asked for.
Effect_ submitBatchEdits(std::vector<ProjectData> edits, std::uint64_t generation, bool wereHeld) {
    return Effect_::run([edits = std::move(edits), generation, wereHeld](Send<Action> send, std::stop_token) {
        BatchEditsWriter::shared().submit(edits, generation, *dependency<ProjectsRepositoryKey>());
        checkHeldEdits(send, wereHeld);
    });
}

// The editor at `element` takes a look (and a crop) as its own grade; nothing
// when the element is gone.
Effect_ applyCopiedGradeToEditor(const State& state, StackElementID element, ProjectData look,
                                 std::optional<CropState> crop) {
    const ProjectsPath::State* editor = state.path().find(element);
    if (!editor) return Effect_::none();
    ProjectsPath::Action action =
        std::holds_alternative<ProjectsPath::imageFilterState>(*editor)
            ? ProjectsPath::Action{ProjectsPath::imageFilterAction{image_action::applyCopiedGrade{std::move(look), crop}}}
            : ProjectsPath::Action{ProjectsPath::videoFilterAction{video_action::applyCopiedGrade{std::move(look), crop}}};
    return Effect_::send(Action{pa::path{StackElementAction<ProjectsPath::Action>{element, std::move(action)}}});
}

std::optional<SharedImage> renderThumbnail(const ProjectData& project) {
    SharedImage image = ImportedClipPreparer::renderGradedThumbnail(project);
    return image ? std::optional<SharedImage>(std::move(image)) : std::nullopt;
}

Effect_ thumbnailRun(std::vector<ProjectData> queue, std::chrono::milliseconds delay) {
    return Effect_::run([queue = std::move(queue), delay](Send<Action> send, std::stop_token stop) {
                if (delay.count() > 0 && !dependency<ClockKey>()->sleep(delay, stop)) return;
                renderBatchThumbnails<SharedImage>(
                    queue, renderThumbnail, stop,
                    [&](const UUID& id, SharedImage image) {
                        send(Action{pa::batchThumbnailRendered{id, BitmapImage{std::move(image)}}});
                    },
                    [&](const UUID& id) { send(Action{pa::batchThumbnailFailed{id}}); });
            })
        .cancellable(ProjectsReducer::CancelID::batchThumbnails, true);
}

} // namespace

void pruneBatchGroups(State& state) {
    if (!state.hasLoadedProjects()) return;
    // A member whose record could not be read is still a project of the store.
    auto existing = listedIDs(state);
    existing.insert(state.unreadableProjectIDs().begin(), state.unreadableProjectIDs().end());
    std::vector<BatchGroup> kept;
    for (const auto& group : state.batches())
        if (auto pruned = group.pruned(existing)) kept.push_back(std::move(*pruned));
    state.set(State::batchesKey, std::move(kept));
}

Effect_ batchWorkEffect(const State& state) {
    if (!state.hasLoadedBatches()) return Effect_::none();
    // The number is taken here, not in the effect, so a later request always wins.
    const auto generation = batchWriteGeneration().next();
    return Effect_::run([groups = state.batches(), generation](Send<Action>, std::stop_token) {
        dependency<BatchGroupsRepositoryKey>()->save(groups, generation);
    });
}

Effect_ loadDeferredSharedClipIDs(State& state) {
    // Added to what this run already deferred, then prepared.
    state.modify(State::deferredSharedClipIDsKey, [&](std::vector<UUID>& ids) {
        if (const auto stored = state.userDefaults->stringArray(kDeferredSharedClipIDsKey))
            for (const auto& text : *stored)
                if (auto id = UUID::fromString(text); id && std::ranges::find(ids, *id) == ids.end()) ids.push_back(*id);
    });
    return ProjectsBatchGrouping::resumeDeferredSharedClips(state);
}

namespace {

std::size_t count(const ImportFailures& f) { return f.count(); }

void add(ImportFailures& into, const ImportFailures& more) { into.append(more); }

} // namespace

void presentImportFailures(const ImportFailures& failures, State& state) {
    if (count(failures) == 0) return;
    if (state.heldImportFailures()) {
        state.modify(State::heldImportFailuresKey, [&](std::optional<ImportFailures>& held) { add(*held, failures); });
        return;
    }
    ImportFailures shown = state.importFailureAlert().value_or(ImportFailures{});
    add(shown, failures);
    state.set(State::importFailureAlertKey, std::move(shown));
}

// ---- sessions ----

std::optional<BatchSession> batchSession(const ProjectData& project, const State& state) {
    return makeBatchSession(project.id, std::nullopt, sessionSources(state));
}

Effect_ findBatchForClip(const ProjectData& project, State& state) { return rememberLastOpened(project.id, state); }

Effect_ openBatch(const ProjectData& project, State& state) { return prepareBatch(project.id, state); }

Effect_ prepareBatch(const UUID& clip, State& state) {
    const BatchGroup* group = state.batchGroup(clip);
    if (!group) return Effect_::none();
    const std::vector<UUID> members = group->memberIDs;
    const std::vector<UUID> unrendered = unrenderedBatchMembers(*group, clip, state.renderedBatchThumbnailIDs());
    Effect_ frames = measureBatchFrames(members, std::nullopt, state);
    return Effect_::merge(std::move(frames), refreshBatchThumbnails(unrendered, clip, std::chrono::milliseconds{0}, state));
}

std::optional<UUID> editorClipID(StackElementID element, const State& state) {
    const ProjectsPath::State* editor = state.path().find(element);
    if (!editor) return std::nullopt;
    return std::visit(
        [](const auto& e) -> std::optional<UUID> {
            if (const auto& session = e.state.batchSession()) return session->currentID;
            return e.state.panelState().project().id;
        },
        *editor);
}

std::optional<BatchStripState> makeBatchEditorState(const State& state) {
    if (state.path().empty()) return std::nullopt;
    return std::visit([](const auto& element) { return element.state.batchStrip(); }, state.path().back());
}

void refreshEditorBatchSession(State& state) {
    if (state.path().empty()) return;
    BatchSessionRefresh refresh = std::visit(
        [&](const auto& element) {
            return refreshedBatchSession(element.state.batchSession(), element.state.panelState().project().id,
                                         sessionSources(state));
        },
        state.path().back());
    if (!refresh.replace) return;
    const auto top = state.path().ids().back();
    state.modify(State::pathKey, [&](State::Stack& stack) {
        std::visit(
            [&](auto& element) {
                using Editor = std::decay_t<decltype(element.state)>;
                element.state.set(Editor::batchSessionKey, std::move(refresh.session));
            },
            *stack.find(top));
    });
}

// ---- thumbnails, looks and frames ----

Effect_ refreshBatchThumbnails(const std::vector<UUID>& ids, const std::optional<UUID>& focus,
                               std::chrono::milliseconds delay, State& state) {
    if (!ids.empty())
        state.modify(State::staleBatchThumbnailIDsKey, [&](std::set<UUID>& stale) { stale.insert(ids.begin(), ids.end()); });
    // Renders would compete with the export for the machine; the ids wait for a later call.
    if (exportPresentation(state)) return Effect_::none();
    std::optional<UUID> centre = focus;
    if (!centre)
        if (const auto strip = makeBatchEditorState(state)) centre = strip->currentID;
    std::vector<ProjectData> queue =
        batchThumbnailQueue(state.staleBatchThumbnailIDs(), state.projects(), state.batches(), centre);
    std::set<UUID> pending;
    for (const auto& project : queue) pending.insert(project.id);
    if (pending != state.staleBatchThumbnailIDs()) state.set(State::staleBatchThumbnailIDsKey, std::move(pending));
    if (queue.empty()) return Effect_::none();
    return thumbnailRun(std::move(queue), delay);
}

Effect_ applyGradeToBatch(const ProjectData& look, const std::vector<UUID>& targets, bool includesCrop, Date editDate,
                          State& state) {
    std::vector<ProjectData> projects = state.projects();
    BatchGradeApplication applied =
        ::tw::applyGradeToBatch(look, targets, includesCrop, editDate, projects, state.batchFrames());
    if (!applied.changed.empty()) state.set(State::projectsKey, std::move(projects));

    Effect_ frames = Effect_::none();
    if (includesCrop) {
        std::vector<UUID> measured = applied.waiting;
        measured.push_back(look.id);
        frames = measureBatchFrames(measured, look.id, state);
    }
    if (applied.changed.empty()) return frames;

    // Drawn before any effect starts, so generations follow the user's actions.
    // The followers' grades are as new as this spread: a copy of an older
    // grade still on its way to them is now stale.
    const std::uint64_t generation = batchWriteGeneration().next();
    std::vector<UUID> changedIDs;
    for (auto& project : applied.changed) {
        project.revision = generation;
        changedIDs.push_back(project.id);
    }
    state.modify(State::projectsKey, [&](std::vector<ProjectData>& listed) {
        for (auto& project : listed)
            if (contains(changedIDs, project.id)) project.revision = generation;
    });
    Effect_ write = submitBatchEdits(std::move(applied.changed), generation, state.editsStoreFailure().has_value());
    Effect_ thumbnails = refreshBatchThumbnails(changedIDs, std::nullopt, kSpreadThumbnailDelay, state);
    return Effect_::merge(std::move(write), std::move(thumbnails), std::move(frames));
}

Effect_ measureBatchFrames(const std::vector<UUID>& ids, const std::optional<UUID>& cropSourceID, const State& state) {
    auto plan = planBatchFrameMeasurement(ids, cropSourceID, state.projects(), state.batchFrames());
    if (!plan) return Effect_::none();
    return Effect_::run([plan = std::move(*plan)](Send<Action> send, std::stop_token stop) {
        BatchFrameSizes sizes = ::tw::measureBatchFrames(plan.subjects, stop);
        if (stop.stop_requested()) return;
        send(Action{pa::batchFramesMeasured{std::move(sizes), plan.cropSourceID, plan.waiting}});
    });
}

Effect_ storeBatchFrames(const pa::BatchFrameSizes& frames, const std::optional<UUID>& cropSourceID,
                         const std::vector<UUID>& waiting, State& state) {
    if (!frames.empty())
        state.modify(State::batchFramesKey, [&](State::BatchFrames& stored) {
            for (const auto& [id, size] : frames) stored[id] = size;
        });
    auto carry = batchCropCarry(cropSourceID, waiting, state.batchFrames(), state.batches(), state.projects());
    if (!carry) return Effect_::none();
    return applyGradeToBatch(carry->source, carry->targets, true, carry->source.editDate, state);
}

void applyCompactedClipImages(const ProjectData& from, const ProjectData& to, State& state) {
    if (!listed(state, from.id)) return;
    state.modify(State::projectsKey,
                 [&](std::vector<ProjectData>& projects) { (void)applyCompactedBatchImages(from, to, projects); });
    refreshEditorBatchSession(state);
}

// ---- members the editors hand back ----

Effect_ syncBatchFromSource(const ProjectData& handed, bool persist, bool carryCrop, State& state) {
    if (state.removedBatchClipIDs().contains(handed.id) || isOlderThanListed(handed, state)) return Effect_::none();
    const ProjectData* before = listed(state, handed.id);
    const bool gradeChanged = !before || !BatchLook::sameGrade(*before, handed);
    ProjectData project = handed;
    // A member only looked at (the batch a hand-over opens, left as it was)
    // keeps its edit date, so the grid, newest edit first, keeps its place.
    if (!gradeChanged && state.batchGroup(handed.id)) project.editDate = before->editDate;
    bool cropChanged = true;
    state.modify(State::projectsKey,
                 [&](std::vector<ProjectData>& projects) { cropChanged = storeEditedBatchClip(project, projects); });

    Effect_ spread = Effect_::none();
    const BatchGroup* group = state.batchGroup(project.id);
    // A member's thumbnail is the batch's own, so only its look is written; a
    // project of its own is written whole, with the preview the editor graded.
    const auto write = group ? BatchEditsWriter::Write::look : BatchEditsWriter::Write::whole;
    if (group) {
        const std::vector<UUID> targets = group->syncTargets(project.id);
        spread = applyGradeToBatch(project, targets, carryCrop || cropChanged, project.editDate, state);
        // The member's own new grade needs its rendered thumbnail too: that is
        // what is stored, and the card would show the old one after a relaunch.
        if (persist && gradeChanged)
            spread = Effect_::merge(std::move(spread), refreshBatchThumbnails({project.id}, std::nullopt,
                                                                              kSpreadThumbnailDelay, state));
    }
    refreshEditorBatchSession(state);

    // The write goes in under the number the grade was taken with (0, the
    // oldest, for a record as the store gave it), so a store of an older grade
    // that reaches the writer later is dropped there as it is here.
    const std::uint64_t generation = project.revision;
    // The write runs even when the effect is stopped: quitting must not lose the edit.
    const bool wereHeld = state.editsStoreFailure().has_value();
    Effect_ sortAndWrite = Effect_::run([project, persist, generation, write, wereHeld](Send<Action> send,
                                                                                        std::stop_token stop) {
        if (!stop.stop_requested()) send(Action{pa::sort{}});
        if (!persist) return;
        const auto& repository = *dependency<ProjectsRepositoryKey>();
        BatchEditsWriter::shared().submit({project}, generation, repository, write);
        checkHeldEdits(send, wereHeld);
        // Once stored, the list names the stills' files rather than holding their pixels.
        if (write != BatchEditsWriter::Write::whole || (!project.originalImage && !project.resizedImage)) return;
        if (!BatchEditsWriter::shared().storedWhole(project.id, generation)) return;
        const auto files = repository.storedStillFiles(project.id);
        if (files && !stop.stop_requested())
            send(Action{pa::stillsStored{project.id, project.originalImage, project.resizedImage, files->original,
                                         files->resized}});
    });
    return Effect_::merge(std::move(spread), std::move(sortAndWrite));
}

Effect_ handleBatchClipLeft(const ProjectData& left, State& state) {
    if (state.removedBatchClipIDs().contains(left.id) || isOlderThanListed(left, state)) return Effect_::none();
    const LeftBatchClip taken = takeLeftBatchClip(left, listed(state, left.id), dependency<DateKey>()());
    const UUID id = taken.project.id;

    std::vector<Effect_> effects{syncBatchFromSource(taken.project, true, false, state)};
    effects.push_back(Effect_::run([project = taken.project](Send<Action> send, std::stop_token stop) {
        auto compacted = compactedBatchClipImages(project);
        if (compacted && !stop.stop_requested()) send(Action{pa::batchClipImagesCompacted{project, std::move(*compacted)}});
    }));
    if (taken.gradeChanged || !state.renderedBatchThumbnailIDs().contains(id))
        effects.push_back(refreshBatchThumbnails({id}, std::nullopt, std::chrono::milliseconds{0}, state));
    if (const auto strip = makeBatchEditorState(state)) effects.push_back(rememberLastOpened(strip->currentID, state));
    return Effect_::merge(std::move(effects));
}

namespace {

namespace bca = batch_clip_action;

Effect_ setOwnLook(bool own, const std::vector<UUID>& selected, BatchGroup group, const ProjectData& current,
                   StackElementID element, State& state) {
    for (const UUID& id : selected) {
        if (own) group.ownLookIDs.insert(id);
        else group.ownLookIDs.erase(id);
    }
    storeGroup(state, group);
    refreshEditorBatchSession(state);
    std::vector<Effect_> effects{batchWorkEffect(state)};
    if (own || !group.syncLook) return Effect_::merge(std::move(effects));

    const auto sourceID = ownLookSource(group, current.id, selected);
    const ProjectData* found = sourceID ? listed(state, *sourceID) : nullptr;
    if (!found) return Effect_::merge(std::move(effects));
    const ProjectData source = *found;
    std::vector<UUID> rest = selected;
    std::erase(rest, source.id);
    if (contains(rest, current.id))
        effects.push_back(
            applyCopiedGradeToEditor(state, element, source, carriedCrop(source, current.id, state.batchFrames())));
    std::erase(rest, current.id);
    if (!rest.empty()) effects.push_back(applyGradeToBatch(source, rest, true, dependency<DateKey>()(), state));
    return Effect_::merge(std::move(effects));
}

Effect_ copyGrade(const UUID& subject, const ProjectData& current, State& state) {
    const ProjectData* source = subject == current.id ? &current : listed(state, subject);
    std::optional<CopiedGrade> copied;
    if (source) copied = CopiedGrade{copiedLook(*source), source->type.isVideo()};
    state.set(State::copiedGradeKey, std::move(copied));
    refreshEditorBatchSession(state);
    return Effect_::none();
}

Effect_ pasteGrade(const std::vector<UUID>& base, const BatchGroup& group, const ProjectData& current,
                   StackElementID element, State& state) {
    const auto copied = state.copiedGrade();
    // A photo grade never goes onto clips, nor a clip grade onto photos.
    if (!copied || copied->isVideo != current.type.isVideo()) return Effect_::none();
    const BatchPastePlan plan = planBatchPaste(group, base, current.id, !current.type.isVideo());
    std::vector<Effect_> effects{applyGradeToBatch(copied->look, plan.writeList, false, dependency<DateKey>()(), state)};
    if (plan.editorTakesGrade) effects.push_back(applyCopiedGradeToEditor(state, element, copied->look, std::nullopt));
    // The photo on screen takes the grade too, but the grade was usually
    // copied from it and leaves it unchanged, so nothing above draws its card
    // picture again; that may still be the picture of an earlier grade, and as
    // the batch's cover it is what the batch's card and its export sheet
    // show, now and after a relaunch. It is drawn from the grade it holds.
    // (A clip on screen hands its grade on, and its picture with it.)
    if (!current.type.isVideo() && listed(state, current.id) &&
        std::ranges::find(plan.targets, current.id) != plan.targets.end())
        effects.push_back(refreshBatchThumbnails({current.id}, std::nullopt, kSpreadThumbnailDelay, state));
    return Effect_::merge(std::move(effects));
}

Effect_ removeFromBatch(const std::vector<UUID>& selected, const BatchGroup& group, StackElementID element,
                        State& state) {
    if (auto kept = withoutBatchMembers(group, selected)) storeGroup(state, *kept);
    else removeGroup(state, group.id);
    state.modify(State::removedBatchClipIDsKey, [&](std::set<UUID>& ids) { ids.insert(selected.begin(), selected.end()); });
    std::vector<ProjectData> removed;
    for (const auto& project : state.projects())
        if (contains(selected, project.id)) removed.push_back(project);
    state.modify(State::projectsKey, [&](std::vector<ProjectData>& projects) {
        std::erase_if(projects, [&](const ProjectData& p) { return contains(selected, p.id); });
    });
    state.modify(State::selectedProjectIDsKey, [&](std::set<UUID>& ids) {
        for (const UUID& id : selected) ids.erase(id);
    });
    const auto shown = editorClipID(element, state);
    if (shown && contains(selected, *shown)) state.modify(State::pathKey, [&](State::Stack& stack) { stack.popFrom(element); });
    else refreshEditorBatchSession(state);

    Effect_ deletions = Effect_::run([removed = std::move(removed)](Send<Action> send, std::stop_token stop) {
        for (const auto& project : removed) {
            if (stop.stop_requested()) return;
            send(Action{pa::deleteProject{project}});
        }
    });
    return Effect_::merge(Effect_::send(Action{pa::sort{}}), batchWorkEffect(state), std::move(deletions));
}

} // namespace

Effect_ handleBatchClipRequest(const BatchClipAction& action, const std::vector<UUID>& clipIDs,
                               const ProjectData& current, StackElementID element, State& state) {
    if (listed(state, current.id))
        state.modify(State::projectsKey, [&](std::vector<ProjectData>& projects) {
            *std::ranges::find(projects, current.id, &ProjectData::id) = current;
        });
    const BatchGroup* holding = state.batchGroup(current.id);
    if (!holding) return Effect_::none();
    BatchGroup group = *holding;
    const std::vector<UUID> selected = selectedBatchMembers(group, clipIDs);
    if (selected.empty()) return Effect_::none();
    const UUID subject = selected.front();

    if (const auto* own = std::get_if<bca::setOwnLook>(&action))
        return setOwnLook(own->value, selected, std::move(group), current, element, state);
    if (std::holds_alternative<bca::copyGrade>(action)) return copyGrade(subject, current, state);
    if (std::holds_alternative<bca::pasteGrade>(action)) return pasteGrade(selected, group, current, element, state);
    if (std::holds_alternative<bca::pasteGradeToAll>(action))
        return pasteGrade(group.memberIDs, group, current, element, state);
    if (std::holds_alternative<bca::makeCover>(action)) {
        group.coverID = subject;
        storeGroup(state, group);
        refreshEditorBatchSession(state);
        return Effect_::merge(Effect_::send(Action{pa::sort{}}), batchWorkEffect(state));
    }
    if (std::holds_alternative<bca::removeFromBatch>(action)) return removeFromBatch(selected, group, element, state);
    auto moved = movedBatchMembers(group, subject, action);
    if (!moved) return Effect_::none();
    group.memberIDs = std::move(*moved);
    storeGroup(state, group);
    refreshEditorBatchSession(state);
    return batchWorkEffect(state);
}

// ---- batch export ----

Effect_ startBatchExport(const BatchGroup& group, std::optional<std::set<UUID>> only, State& state) {
    if (state.batchExport().isPresented()) return Effect_::none();
    BatchExportOpening opened = batch_export::opening(&group, state.projects(), state.deferredSharedClipIDs(), only);
    if (auto* preparing = std::get_if<BatchExportPreparing>(&opened))
        showNotice(state, BatchNotice{std::move(preparing->title), std::move(preparing->message)});
    else if (auto* sheet = std::get_if<BatchExportState>(&opened))
        state.set(State::batchExportKey, State::BatchExport(std::move(*sheet)));
    return Effect_::none();
}

Effect_ makeBatchExportState(State& state, bool closedNow) {
    std::vector<Effect_> effects;
    if (closedNow && !exportPresentation(state)) {
        effects.push_back(flushDeferredImportPreviews(state));
        effects.push_back(ProjectsBatchGrouping::resumeDeferredSharedClips(state));
    }
    effects.push_back(refreshBatchThumbnails({}, std::nullopt, kAfterExportThumbnailDelay, state));
    if (const auto strip = makeBatchEditorState(state)) effects.push_back(prepareBatch(strip->currentID, state));
    return Effect_::merge(std::move(effects));
}

Effect_ presentBatchExport(State& state) {
    std::vector<Effect_> effects{makeBatchExportState(state, /*closedNow*/ true)};
    if (!state.path().empty() && std::holds_alternative<ProjectsPath::videoFilterState>(state.path().back())) {
        const auto top = state.path().ids().back();
        // The editor takes its player back only once a batch render still under way let go of it.
        effects.push_back(Effect_::run([top](Send<Action> send, std::stop_token stop) {
            batch_export::waitForRenderGate();
            if (stop.stop_requested()) return;
            send(Action{pa::path{StackElementAction<ProjectsPath::Action>{
                top, ProjectsPath::Action{ProjectsPath::videoFilterAction{video_action::returnedFromExport{}}}}}});
        }));
    }
    return Effect_::merge(std::move(effects));
}

std::string defaultBatchName(const State& state) {
    const auto format = localized("projects.batch.default_name", "Localizable");
    // A text without its number placeholder would give every batch the same
    // name and this search no end: the number then follows the text.
    const bool numbered = formatLocalized(format, {"1"}) != formatLocalized(format, {"2"});
    for (int n = 1;; ++n) {
        const std::string name = numbered ? formatLocalized(format, {std::to_string(n)})
                                 : n == 1 ? format
                                          : format + " " + std::to_string(n);
        if (std::ranges::none_of(state.batches(), [&](const BatchGroup& g) { return g.name == name; })) return name;
    }
}

} // namespace tw::projects_batch
