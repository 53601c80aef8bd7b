#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsImportCases.h"

#include "Common/Utils/MediaImport/ImportedClipPreparer.h"
#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsBatchFlows.h"
#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsPersistenceEffects.h"
#include "Persistence/BatchGroups/BatchWriteGeneration.h"

#include <algorithm>

namespace tw {

namespace {

using Effect_ = Effect<ProjectsReducer::Action>;
using State = ProjectsReducer::State;

constexpr std::string_view kDeferredSharedClipIDsKey = "deferredSharedClipIDs";

// A result that arrives after the import ended leaves the progress absent.
template <class F>
void updateImport(State& state, F&& change) {
    if (!state.batchImport()) return;
    state.modify(State::batchImportKey, [&](std::optional<BatchImportState>& progress) { change(*progress); });
}

// The graded thumbnail of a clip prepared late comes from the batch thumbnail work.
Effect_ batchThumbnailWork(const UUID& id, State& state) {
    return projects_batch::refreshBatchThumbnails({id}, std::nullopt, projects_batch::kSpreadThumbnailDelay, state);
}

} // namespace

void finishBatchImportItem(State& state) {
    updateImport(state, [](BatchImportState& progress) {
        progress.currentItem.reset();
        progress.currentItemIsInCloud = false;
        if (std::holds_alternative<BatchImportState::transferring>(progress.phase))
            progress.phase = BatchImportState::importing{};
    });
}

void saveDeferredSharedClipIDs(const State& state) {
    std::vector<std::string> texts;
    for (const auto& id : state.deferredSharedClipIDs()) texts.push_back(id.uuidString());
    (void)state.userDefaults->setStringArray(kDeferredSharedClipIDsKey, texts);
}

namespace projects_cases {

Effect_ handle(State& state, const pa::batchImportItemStarted& started) {
    updateImport(state, [&](BatchImportState& progress) { progress.currentItem = started.value; });
    return Effect_::none();
}

Effect_ handle(State& state, const pa::batchImportTransferStarted& started) {
    if (!state.batchImport() || state.batchImport()->currentItem != started.item) return Effect_::none();
    updateImport(state, [&](BatchImportState& progress) { progress.currentItemIsInCloud = started.isInCloud; });
    return Effect_::none();
}

Effect_ handle(State& state, const pa::batchImportTransferProgress& report) {
    const auto& current = state.batchImport();
    if (!current || current->currentItem != report.item) return Effect_::none();
    const bool moving = std::holds_alternative<BatchImportState::transferring>(current->phase) ||
                        std::holds_alternative<BatchImportState::importing>(current->phase);
    if (!moving) return Effect_::none();
    updateImport(state, [&](BatchImportState& progress) {
        progress.phase = BatchImportState::transferring{report.value, progress.currentItemIsInCloud};
    });
    return Effect_::none();
}

Effect_ handle(State& state, const pa::batchImportDownloadProgress& report) {
    updateImport(state, [&](BatchImportState& progress) { progress.phase = BatchImportState::downloading{report.value}; });
    return Effect_::none();
}

Effect_ handle(State& state, const pa::batchImportItemImported& imported) {
    const ProjectData& project = imported.value;
    if (std::ranges::find(state.projects(), project.id, &ProjectData::id) == state.projects().end())
        state.modify(State::projectsKey,
                     [&](std::vector<ProjectData>& projects) { projects.insert(projects.begin(), project); });
    if (imported.hasGradedThumbnail)
        state.modify(State::renderedBatchThumbnailIDsKey, [&](std::set<UUID>& ids) { ids.insert(project.id); });
    finishBatchImportItem(state);
    updateImport(state, [&](BatchImportState& progress) {
        progress.done += 1;
        progress.importedIDs.push_back(project.id);
    });
    return Effect_::none();
}

Effect_ handle(State& state, const pa::batchImportItemPrepared& prepared) {
    const ProjectData& fresh = prepared.value;
    updateImport(state, [](BatchImportState& progress) { progress.done += 1; });
    const auto& listed = state.projects();
    const auto entry = std::ranges::find(listed, fresh.id, &ProjectData::id);
    if (entry == listed.end()) return Effect_::send(Action{pa::deferredClipSaved{fresh.id}});

    const CurrentBaseLog formerLog = entry->baseLog;
    ProjectData kept = ImportedClipPreparer::reconcile(fresh, *entry);
    // Listed under the number it is written with, so an older edit still on
    // its way is dropped from the list as the writer drops it.
    const std::uint64_t generation = batchWriteGeneration().next();
    kept.revision = generation;
    const auto index = static_cast<std::size_t>(entry - listed.begin());
    state.modify(State::projectsKey, [&](std::vector<ProjectData>& projects) { projects[index] = kept; });

    const bool editedMeanwhile = kept.editDate != fresh.editDate;
    Effect_ thumbnails = Effect_::none();
    if (editedMeanwhile) {
        if (kept.baseLog != formerLog) thumbnails = batchThumbnailWork(kept.id, state);
    } else if (prepared.hasGradedThumbnail) {
        state.modify(State::renderedBatchThumbnailIDsKey, [&](std::set<UUID>& ids) { ids.insert(kept.id); });
        state.modify(State::staleBatchThumbnailIDsKey, [&](std::set<UUID>& ids) { ids.erase(kept.id); });
    } else {
        thumbnails = batchThumbnailWork(kept.id, state);
    }
    projects_batch::refreshEditorBatchSession(state);
    return Effect_::merge(std::move(thumbnails), savePreparedBatchClipEffect(kept, editedMeanwhile, generation,
                                                                             state.editsStoreFailure().has_value()));
}

Effect_ handle(State& state, const pa::batchImportItemFailed& failed) {
    finishBatchImportItem(state);
    updateImport(state, [&](BatchImportState& progress) {
        progress.done += 1;
        progress.failures.add(failed.kind, failed.value);
    });
    return Effect_::none();
}

Effect_ handle(State& state, const pa::batchImportOutOfSpace& skipped) {
    finishBatchImportItem(state);
    updateImport(state, [&](BatchImportState& progress) {
        progress.done += skipped.count;
        progress.failures.outOfSpace += static_cast<int>(skipped.count);
    });
    return Effect_::none();
}

Effect_ handle(State& state, const pa::batchImportItemDeferred&) {
    finishBatchImportItem(state);
    return Effect_::none();
}

Effect_ handle(State& state, const pa::deferredClipSaved& saved) {
    state.modify(State::deferredSharedClipIDsKey, [&](std::vector<UUID>& ids) { std::erase(ids, saved.value); });
    saveDeferredSharedClipIDs(state);
    return Effect_::none();
}

} // namespace projects_cases

} // namespace tw
