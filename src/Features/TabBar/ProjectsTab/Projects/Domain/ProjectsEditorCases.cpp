#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsEditorCases.h"

#include "Features/TabBar/ProjectsTab/Projects/Batch/BatchEditsWriter.h"
#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsBatchFlows.h"
#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsGridQueries.h"
#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsNavigationEffects.h"
#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsNoticeQueue.h"
#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsStoreNotice.h"
#include "Persistence/Projects/ProjectDataModelMapper.h"
#include "Platform/Foundation/Localizer.h"
#include "UI/Core/ImageRedraw.h"

#include <algorithm>

namespace tw::projects_cases {

namespace {

using Effect_ = Effect<Action>;

PreparedPhoto preparedPhoto(const BitmapImage& image) {
    return PreparedPhoto{image.orientation, downscaled(image, PreparedPhoto::kMaximumSide).pixels,
                         aspectFitted(image, PreparedPhoto::kThumbnailSide, PreparedPhoto::kThumbnailSide).pixels};
}

ImageReducer::State photoEditor(const State& state, const BitmapImage& image, ProjectData project) {
    PanelReducerState panel(*state.lutLoader, nullptr, nullptr, nullptr, std::move(project), preparedPhoto(image));
    return ImageReducer::State(image, std::move(panel), *state.userDefaults);
}

VideoReducer::State videoEditor(const State& state, const std::filesystem::path& url, ProjectData project) {
    return VideoReducer::State(url, std::move(project), VideoPlayerEnvironment::live(), *state.lutLoader,
                               *state.userDefaults);
}

void push(State& state, ProjectsPath::State element) {
    state.modify(State::pathKey, [&](State::Stack& stack) { stack.push(std::move(element)); });
}

bool isListed(const State& state, const UUID& id) {
    return std::ranges::any_of(state.projects(), [&](const ProjectData& p) { return p.id == id; });
}

// The project whose media is being replaced, now pointing at the new media.
std::optional<ProjectData> takeMediaChange(State& state, const ProjectData& replacement) {
    auto changed = state.projectToMediaChange();
    if (!changed) return std::nullopt;
    changed->changeMedia(replacement.type);
    state.set(State::projectToMediaChangeKey, std::nullopt);
    return changed;
}

Effect_ openedProjectWork(State& state, const ProjectData& project, bool isNew, std::optional<BitmapImage> image) {
    return Effect_::merge(projects_batch::findBatchForClip(project, state), projects_batch::openBatch(project, state),
                          saveOpenedProjectEffect(project, isNew, std::move(image)));
}

template <class EditorAction>
Effect_ sendToElement(StackElementID id, EditorAction action) {
    using Wrapper = std::conditional_t<std::is_same_v<EditorAction, ImageReducer::Action>,
                                       ProjectsPath::imageFilterAction, ProjectsPath::videoFilterAction>;
    return Effect_::send(
        Action{pa::path{StackElementAction<ProjectsPath::Action>{id, ProjectsPath::Action{Wrapper{std::move(action)}}}}});
}

FilterError genericError() {
    return FilterError::raw(localized("error.generic.title", "Localizable"),
                            localized("error.generic.message", "Localizable"));
}

// One export at a time: a press while one is open (a second click, the
// shortcut) leaves the running flow alone.
void presentExport(State& state, ExportState exporting) {
    if (state.exportState()) return;
    exporting.set(ExportState::errorKey, genericError());
    state.set(State::exportStateKey, std::move(exporting));
    state.set(State::exportShownKey, true);
}

// The editor actions that mean the same for both editors.
template <class EditorActions>
Effect_ commonEditorAction(State& state, StackElementID id, const typename EditorActions::Action& action,
                           bool isVideo) {
    using Ns = EditorActions;
    if (tw::holds_alternative<typename Ns::popToBack>(action)) {
        state.modify(State::pathKey, [&](State::Stack& stack) { stack.popFrom(id); });
        return Effect_::none();
    }
    // The editors store nothing themselves: what they hand back here is all
    // that keeps their edits for the next launch.
    if (const auto* saved = tw::get_if<typename Ns::projectSaved>(&action))
        return projects_batch::syncBatchFromSource(saved->value, true, false, state);
    if (const auto* request = tw::get_if<typename Ns::batchExportRequested>(&action)) {
        const BatchGroup* group = state.batchGroup(request->current.id);
        if (!group) return Effect_::none();
        const BatchGroup batch = *group;
        std::optional<std::set<UUID>> only;
        if (request->only) only = std::set<UUID>(request->only->begin(), request->only->end());
        const bool wasPresented = state.batchExport().isPresented();
        std::vector<Effect_> effects{projects_batch::syncBatchFromSource(request->current, true, false, state),
                                     projects_batch::startBatchExport(batch, std::move(only), state)};
        // The editor lends its player only to a sheet this request opened.
        if (!wasPresented && state.batchExport().isPresented() && isVideo)
            effects.push_back(sendToElement<VideoReducer::Action>(id, video_action::prepareForBatchExport{}));
        return Effect_::merge(std::move(effects));
    }
    if (const auto* clip = tw::get_if<typename Ns::batchClipRequested>(&action))
        return projects_batch::handleBatchClipRequest(clip->action, clip->clipIDs, clip->current, id, state);
    if (const auto* left = tw::get_if<typename Ns::batchClipLeft>(&action))
        return projects_batch::handleBatchClipLeft(left->value, state);
    if (const auto* sync = tw::get_if<typename Ns::batchSyncChanged>(&action)) {
        const BatchGroup* group = state.batchGroup(sync->current.id);
        if (!group) return Effect_::none();
        if (sync->isOn) {
            state.set(State::batchSyncConfirmationKey,
                      BatchSyncConfirmation{group->id, sync->current, static_cast<std::int64_t>(group->memberIDs.size())});
            return Effect_::none();
        }
        const UUID groupID = group->id;
        state.modify(State::batchesKey, [&](std::vector<BatchGroup>& groups) {
            for (auto& g : groups)
                if (g.id == groupID) g.syncLook = false;
        });
        projects_batch::refreshEditorBatchSession(state);
        return projects_batch::batchWorkEffect(state);
    }
    if (tw::holds_alternative<typename Ns::batchAddClipsTapped>(action)) {
        const auto strip = projects_batch::makeBatchEditorState(state);
        if (!strip || strip->clips.empty()) return Effect_::none();
        const BatchGroup* group = state.batchGroup(strip->clips.front().id);
        return group ? Effect_::send(Action{pa::addClipsTapped{group->id}}) : Effect_::none();
    }
    return Effect_::none();
}

struct ImageActions {
    using Action = ImageReducer::Action;
    using popToBack = image_action::popToBack;
    using projectSaved = image_action::projectSaved;
    using batchExportRequested = image_action::batchExportRequested;
    using batchClipRequested = image_action::batchClipRequested;
    using batchClipLeft = image_action::batchClipLeft;
    using batchSyncChanged = image_action::batchSyncChanged;
    using batchAddClipsTapped = image_action::batchAddClipsTapped;
};

struct VideoActions {
    using Action = VideoReducer::Action;
    using popToBack = video_action::popToBack;
    using projectSaved = video_action::projectSaved;
    using batchExportRequested = video_action::batchExportRequested;
    using batchClipRequested = video_action::batchClipRequested;
    using batchClipLeft = video_action::batchClipLeft;
    using batchSyncChanged = video_action::batchSyncChanged;
    using batchAddClipsTapped = video_action::batchAddClipsTapped;
};

// The listed copy of a clip going to export shares the editor's stills, and
// its preview may be a whole graded 4K frame: until the editor hands its
// project back, the list keeps only the preview at the size a launch reads it
// for the grid. The stored files stay as the save before the export wrote them.
void releaseListedStills(State& state, StackElementID id) {
    const auto* element = state.path().find(id);
    const auto* editor = element ? tw::get_if<ProjectsPath::videoFilterState>(element) : nullptr;
    if (!editor) return;
    const UUID projectID = editor->state.panelState().project().id;
    const auto held = std::ranges::find(state.projects(), projectID, &ProjectData::id);
    if (held == state.projects().end() || (!held->originalImage && !held->resizedImage && !held->previewImage)) return;
    state.modify(State::projectsKey, [&](std::vector<ProjectData>& projects) {
        const auto found = std::ranges::find(projects, projectID, &ProjectData::id);
        found->originalImage = nullptr;
        found->resizedImage = nullptr;
        if (found->previewImage) found->previewImage = redrawnInSRGB(BitmapImage{found->previewImage}, kListPreviewSide).pixels;
    });
}

// An editor holds its picture from its first appearance until it leaves. One
// that has already left (its screen was hidden, as closing the window does)
// handed its project back then; leaving again would hand back the project
// without the stills it let go of, and storing that would delete them. A
// clip's editor under its export screen has let go of them too; the save
// before the export handed its project back.
bool holdsItsPicture(const ProjectsPath::State& element) {
    return tw::visit([](const auto& editor) { return editor.state.panelState().originalImage() != nullptr; }, element);
}

Effect_ videoTopEditorWork(State& state, bool closedNow) {
    std::vector<Effect_> effects{projects_batch::makeBatchExportState(state, closedNow)};
    if (!state.path().empty() && tw::holds_alternative<ProjectsPath::videoFilterState>(state.path().back()))
        effects.push_back(sendToElement<VideoReducer::Action>(state.path().ids().back(), video_action::returnedFromExport{}));
    return Effect_::merge(std::move(effects));
}

} // namespace

Effect_ handle(State& state, const pa::projectSelected& selected) {
    if (state.isOpeningProject()) return Effect_::none();
    state.set(State::isOpeningProjectKey, true);
    const ProjectData& project = selected.value;
    if (project.type.isVideo()) return Effect_::send(Action{pa::navigateToVideoFilter{project.type.url(), project}});
    return loadStillEffect(project);
}

Effect_ handle(State& state, const pa::navigateToImageFilter& open) {
    state.set(State::isOpeningProjectKey, false);
    state.set(State::pickerImportStatusKey, std::nullopt);
    if (auto changed = takeMediaChange(state, open.project)) {
        push(state, ProjectsPath::imageFilterState{photoEditor(state, open.image, *changed)});
        // The replaced project is saved under its old id whether listed or not.
        return saveOpenedProjectEffect(*changed, true, std::nullopt);
    }
    auto editor = photoEditor(state, open.image, open.project);
    editor.set(ImageReducer::State::batchSessionKey, projects_batch::batchSession(open.project, state));
    push(state, ProjectsPath::imageFilterState{std::move(editor)});
    const bool isNew = !isListed(state, open.project.id);
    return openedProjectWork(state, open.project, isNew, open.image);
}

Effect_ handle(State& state, const pa::navigateToVideoFilter& open) {
    state.set(State::isOpeningProjectKey, false);
    state.set(State::pickerImportStatusKey, std::nullopt);
    state.set(State::originalVideoDownloadKey, std::nullopt);
    if (auto changed = takeMediaChange(state, open.project)) {
        push(state, ProjectsPath::videoFilterState{videoEditor(state, open.original, *changed)});
        return saveOpenedProjectEffect(*changed, true, std::nullopt);
    }
    auto editor = videoEditor(state, open.original, open.project);
    editor.set(VideoReducer::State::batchSessionKey, projects_batch::batchSession(open.project, state));
    push(state, ProjectsPath::videoFilterState{std::move(editor)});
    const bool isNew = !isListed(state, open.project.id);
    return openedProjectWork(state, open.project, isNew, std::nullopt);
}

Effect_ handle(State& state, const pa::changeMedia& change) {
    state.set(State::projectToMediaChangeKey, change.value);
    return Effect_::send(Action{pa::askGalleryAccess{}});
}

Effect_ handle(State& state, const pa::path& stack) {
    const auto* element = tw::get_if<StackElementAction<ProjectsPath::Action>>(&stack.action);
    if (!element) return Effect_::none();
    if (const auto* photo = tw::get_if<ProjectsPath::imageFilterAction>(&element->action)) {
        if (const auto* exporting = tw::get_if<image_action::navigateToExport>(&photo->action)) {
            presentExport(state, ExportState::photo(exporting->image, exporting->baseLog, exporting->sourceImageURL,
                                                    *state.userDefaults));
            return Effect_::none();
        }
        return commonEditorAction<ImageActions>(state, element->id, photo->action, false);
    }
    const auto& clip = tw::get<ProjectsPath::videoFilterAction>(element->action);
    if (const auto* exporting = tw::get_if<video_action::navigateToExport>(&clip.action)) {
        presentExport(state, ExportState::video(exporting->inputs, *state.userDefaults));
        releaseListedStills(state, element->id);
        return Effect_::none();
    }
    return commonEditorAction<VideoActions>(state, element->id, clip.action, true);
}

Effect_ handle(State& state, const pa::exportAction& exporting) {
    if (tw::holds_alternative<export_action::navigateToProjects>(exporting.action)) {
        state.set(State::pathKey, State::Stack{});
        return Effect_::send(Action{pa::exportShown{false}});
    }
    if (tw::holds_alternative<export_action::navigateBack>(exporting.action)) {
        const bool wasPresenting = exportPresentation(state);
        state.set(State::exportShownKey, false);
        state.set(State::exportStateKey, std::nullopt);
        return videoTopEditorWork(state, wasPresenting);
    }
    return Effect_::none();
}

Effect_ handle(State& state, const pa::exportShown& shown) {
    if (shown.value) {
        state.set(State::exportShownKey, true);
        return Effect_::none();
    }
    const bool wasPresenting = exportPresentation(state);
    state.set(State::exportStateKey, std::nullopt);
    state.set(State::exportShownKey, false);
    return projects_batch::makeBatchExportState(state, wasPresenting);
}

// The loop stops after this: what is sent here is handled before the store
// goes, and the effects it starts are joined then, so the save runs to its end
// while the export's render is stopped.
Effect_ handle(State& state, const pa::willTerminate&) {
    std::vector<Effect_> effects;
    // As the Cancel button does: the loader stops the render and no movie is saved.
    if (state.exportState()) effects.push_back(Effect_::send(Action{pa::exportAction{export_action::cancelExport{}}}));
    // The editor on top is the one on screen.
    if (!state.path().empty() && holdsItsPicture(state.path().back())) {
        const StackElementID top = state.path().ids().back();
        if (tw::holds_alternative<ProjectsPath::imageFilterState>(state.path().back()))
            effects.push_back(sendToElement<ImageReducer::Action>(top, image_action::onDisappear{}));
        else effects.push_back(sendToElement<VideoReducer::Action>(top, video_action::onDisappear{}));
    }
    // Edits an earlier write could not store get their last try, also when no editor is open.
    if (state.editsStoreFailure())
        effects.push_back(Effect_::run([](Send<Action>, std::stop_token) {
            BatchEditsWriter::shared().retryHeld(*dependency<ProjectsRepositoryKey>());
        }));
    return Effect_::merge(std::move(effects));
}

// Told once until the edits are stored: a try that fails again says nothing
// new. The editor on screen says it over the edits it keeps; without one, the
// projects screen does.
Effect_ handle(State& state, const pa::editsStoreChecked& checked) {
    const bool isNew = checked.value && !state.editsStoreFailure();
    state.set(State::editsStoreFailureKey, checked.value);
    if (!isNew) return Effect_::none();
    const BatchNotice notice = unsavedEditsNotice(*checked.value);
    if (!state.path().empty() && holdsItsPicture(state.path().back())) {
        const StackElementID top = state.path().ids().back();
        const FilterError error = FilterError::raw(notice.title, notice.message);
        if (tw::holds_alternative<ProjectsPath::imageFilterState>(state.path().back()))
            return sendToElement<ImageReducer::Action>(top, image_action::showError{error});
        return sendToElement<VideoReducer::Action>(top, video_action::showError{error});
    }
    showNotice(state, notice);
    return Effect_::none();
}

} // namespace tw::projects_cases
