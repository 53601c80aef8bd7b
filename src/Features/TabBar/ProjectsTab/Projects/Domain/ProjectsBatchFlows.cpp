#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsBatchFlows.h"

#include "Persistence/BatchGroups/BatchWriteGeneration.h"
#include "Platform/Foundation/Localizer.h"
#include "UI/Core/LocalizedFormat.h"

#include <algorithm>
#include <ranges>

namespace tw::projects_batch {

namespace pa = ProjectsActions;

namespace {

constexpr std::string_view kDeferredSharedClipIDsKey = "deferredSharedClipIDs";

std::set<UUID> listedIDs(const State& state) {
    std::set<UUID> ids;
    for (const auto& project : state.projects()) ids.insert(project.id);
    return ids;
}

// The batch session inside the editor element, whichever editor it is.
template <class F>
void withTopEditorSession(State& state, F&& f) {
    if (state.path().empty()) return;
    const auto top = state.path().ids().back();
    state.modify(State::pathKey, [&](State::Stack& stack) {
        std::visit([&](auto& element) { f(element.state); }, *stack.find(top));
    });
}

} // namespace

void pruneBatchGroups(State& state) {
    if (!state.hasLoadedProjects()) return;
    const auto existing = listedIDs(state);
    std::vector<BatchGroup> kept;
    for (const auto& group : state.batches())
        if (auto pruned = group.pruned(existing)) kept.push_back(std::move(*pruned));
    state.set(State::batchesKey, std::move(kept));
}

Effect<Action> batchWorkEffect(const State& state) {
    if (!state.hasLoadedBatches()) return Effect<Action>::none();
    // The number is taken here, not in the effect, so a later request always wins.
    const auto generation = batchWriteGeneration().next();
    return Effect<Action>::run([groups = state.batches(), generation](Send<Action>, std::stop_token) {
        dependency<BatchGroupsRepositoryKey>()->save(groups, generation);
    });
}

Effect<Action> loadDeferredSharedClipIDs(State& state) {
    std::vector<UUID> ids;
    if (const auto stored = state.userDefaults->stringArray(kDeferredSharedClipIDsKey))
        for (const auto& text : *stored)
            if (auto id = UUID::fromString(text)) ids.push_back(*id);
    state.set(State::deferredSharedClipIDsKey, std::move(ids));
    return Effect<Action>::none();
}

namespace {

std::size_t count(const ImportFailures& f) {
    return f.unsupported.size() + f.other.size() + f.noSpace.size() + static_cast<std::size_t>(f.skippedVideos) +
           static_cast<std::size_t>(f.skippedPhotos) + static_cast<std::size_t>(f.outOfSpace);
}

void add(ImportFailures& into, const ImportFailures& more) {
    into.unsupported.insert(into.unsupported.end(), more.unsupported.begin(), more.unsupported.end());
    into.other.insert(into.other.end(), more.other.begin(), more.other.end());
    into.noSpace.insert(into.noSpace.end(), more.noSpace.begin(), more.noSpace.end());
    into.skippedVideos += more.skippedVideos;
    into.skippedPhotos += more.skippedPhotos;
    into.outOfSpace += more.outOfSpace;
}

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

std::optional<BatchSession> batchSession(const ProjectData& project, const State& state) {
    const BatchGroup* group = state.batchGroup(project.id);
    if (!group) return std::nullopt;
    BatchSession session;
    for (const auto& member : group->memberIDs) {
        auto found = std::ranges::find(state.projects(), member, &ProjectData::id);
        if (found != state.projects().end()) session.projects.append(*found);
    }
    session.currentID = project.id;
    session.syncLook = group->syncLook;
    session.coverID = group->coverID;
    session.ownLookIDs = group->ownLookIDs;
    return session;
}

Effect<Action> findBatchForClip(const ProjectData& project, State& state) {
    const BatchGroup* group = state.batchGroup(project.id);
    if (!group || group->lastOpenedID == project.id) return Effect<Action>::none();
    const UUID groupID = group->id;
    state.modify(State::batchesKey, [&](std::vector<BatchGroup>& groups) {
        for (auto& g : groups)
            if (g.id == groupID) g.lastOpenedID = project.id;
    });
    return batchWorkEffect(state);
}

Effect<Action> openBatch(const ProjectData&, State&) { return Effect<Action>::none(); }

Effect<Action> syncBatchFromSource(const ProjectData& project, bool, bool, State& state) {
    if (state.removedBatchClipIDs().contains(project.id)) return Effect<Action>::none();
    state.modify(State::projectsKey, [&](std::vector<ProjectData>& projects) {
        auto found = std::ranges::find(projects, project.id, &ProjectData::id);
        if (found != projects.end()) *found = project;
        else projects.push_back(project);
    });
    return Effect<Action>::none();
}

Effect<Action> reduceBatchEditorAction(BatchClipAction, const std::vector<UUID>&, const ProjectData&, State&) {
    return Effect<Action>::none();
}

Effect<Action> removeClipFromBatch(const ProjectData&, State&) { return Effect<Action>::none(); }

std::optional<BatchStripState> makeBatchEditorState(const State& state) {
    if (state.path().empty()) return std::nullopt;
    return std::visit([](const auto& element) { return element.state.batchStrip(); }, state.path().back());
}

void refreshEditorBatchSession(State& state) {
    if (state.path().empty()) return;
    auto current = std::visit(
        [](const auto& element) -> std::optional<ProjectData> {
            const auto& session = element.state.batchSession();
            if (!session) return std::nullopt;
            const auto* project = session->projects.find(session->currentID);
            return project ? std::optional<ProjectData>(*project) : std::nullopt;
        },
        state.path().back());
    if (!current) return;
    auto rebuilt = batchSession(*current, state);
    if (rebuilt) {
        // Keep the undo histories of the members the user already visited.
        std::visit([&](const auto& element) { rebuilt->histories = element.state.batchSession()->histories; },
                   state.path().back());
    }
    withTopEditorSession(state, [&](auto& editor) { editor.set(std::decay_t<decltype(editor)>::batchSessionKey, rebuilt); });
}

Effect<Action> startBatchExport(const BatchGroup& group, std::optional<std::set<UUID>> only, State& state) {
    state.set(State::batchExportKey, State::BatchExport(BatchExportReducer::State(group, std::move(only))));
    return Effect<Action>::none();
}

Effect<Action> makeBatchExportState(State&) { return Effect<Action>::none(); }

Effect<Action> presentBatchExport(State& state) {
    std::vector<Effect<Action>> effects{makeBatchExportState(state)};
    if (!state.path().empty() && std::holds_alternative<ProjectsPath::videoFilterState>(state.path().back())) {
        const auto top = state.path().ids().back();
        effects.push_back(Effect<Action>::send(Action{pa::path{StackElementAction<ProjectsPath::Action>{
            top, ProjectsPath::Action{ProjectsPath::videoFilterAction{video_action::returnedFromExport{}}}}}}));
    }
    return Effect<Action>::merge(std::move(effects));
}

void applyCompactedClipImages(const ProjectData& from, const ProjectData& to, State& state) {
    auto found = std::ranges::find(state.projects(), to.id, &ProjectData::id);
    if (found == state.projects().end()) return;
    state.modify(State::projectsKey, [&](std::vector<ProjectData>& projects) {
        auto& p = *std::ranges::find(projects, to.id, &ProjectData::id);
        if (p.previewImage == from.previewImage) p.previewImage = to.previewImage;
        if (p.originalImage == from.originalImage) p.originalImage = to.originalImage;
        if (p.resizedImage == from.resizedImage) p.resizedImage = to.resizedImage;
    });
    refreshEditorBatchSession(state);
}

Effect<Action> storeBatchFrames(const ProjectsActions::BatchFrameSizes& frames, const std::optional<UUID>&,
                                const std::vector<UUID>&, State& state) {
    state.modify(State::batchFramesKey, [&](State::BatchFrames& stored) {
        for (const auto& [id, size] : frames) stored[id] = size;
    });
    return Effect<Action>::none();
}

std::string defaultBatchName(const State& state) {
    const auto format = localized("projects.batch.default_name", "Localizable");
    for (int n = 1;; ++n) {
        const auto number = std::to_string(n);
        auto name = formatLocalized(format, {number});
        if (std::ranges::none_of(state.batches(), [&](const BatchGroup& g) { return g.name == name; })) return name;
    }
}

} // namespace tw::projects_batch
