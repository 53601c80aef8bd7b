// Editing a batch one photo at a time.
#include "Features/TabBar/ProjectsTab/Projects/Batch/CopiedGradePreset.h"
#include "Features/TabBar/ProjectsTab/Filters/ImageFilter/Domain/ImageReducer.h"
#include "Features/TabBar/ProjectsTab/Filters/ImageFilter/Domain/ImageReducerCore.h"
#include "Features/TabBar/ProjectsTab/Filters/ImageFilter/Domain/ImageReducerEffects.h"
#include "Features/TabBar/ProjectsTab/Projects/Batch/PanelSelection.h"
#include "Platform/Dependencies/DateGenerator.h"
#include "Platform/Dependencies/DependencyValues.h"
#include "Platform/Dependencies/UUIDGenerator.h"

#include <utility>

namespace tw::image_core {

namespace {

using Session = std::optional<BatchSession>;

// Writes the shown member's edits and undo history back into the session.
ProjectData parkShownClip(State& state) {
    const PanelReducerState& panel = state.panelState();
    ProjectData updated = panel.makeUpdatedProject(false);
    ClipHistory history{panel.undoStack(), panel.redoStack()};
    const UUID shown = panel.project().id;
    state.modify(State::batchSessionKey, [&](Session& session) {
        session->projects.updateOrAppend(updated);
        session->histories[shown] = std::move(history);
    });
    return updated;
}

} // namespace

ImageEffect batchClipTapped(State& state, const UUID& id) {
    const Session& session = state.batchSession();
    if (!session || session->currentID == id) return ImageEffect::none();
    const ProjectData* target = session->projects.find(id);
    if (!target) return ImageEffect::none();
    const ProjectType targetType = target->type;
    const UUID shown = state.panelState().project().id;
    state.modify(State::batchSessionKey, [&](Session& s) { s->currentID = id; });
    // Back to the photo still on screen: only the decode on its way is dropped.
    if (id == shown) return ImageEffect::cancel(ImageReducer::CancelID::photoDecode);
    // This editor shows photos only.
    if (targetType.isVideo()) return ImageEffect::send(image_action::batchSwitchFailed{});
    // The photo on screen stays in the editor's hands, its pending store
    // included, until the next one is ready to take its place: it can still
    // be edited while the next decodes.
    return photoDecodeEffect(dependency<ImageFilterClientKey>(), targetType.url(), id)
        .cancellable(ImageReducer::CancelID::photoDecode, true);
}

ImageEffect batchPhotoLoaded(State& state, const image_action::batchPhotoLoaded& loaded) {
    const Session& session = state.batchSession();
    if (!session || session->currentID != loaded.id) return ImageEffect::none();
    const ProjectData* target = session->projects.find(loaded.id);
    // Left meanwhile: the editor handed its photo on and let go of its stills,
    // so there is nothing to park, and no screen for the next one.
    if (!target || !state.panelState().originalImage()) return ImageEffect::none();
    ProjectData project = *target;
    // The member left is handed on with the grade it has now, edits made
    // while the next photo decoded included; its pending store, and any
    // store of the panel still on its way, have nothing left to do.
    ProjectData left = parkShownClip(state);
    std::optional<UndoHistory> history;
    const auto& histories = state.batchSession()->histories;
    if (const auto parked = histories.find(loaded.id); parked != histories.end())
        history = UndoHistory{parked->second.undoStack, parked->second.redoStack};

    const PanelReducerState before = state.panelState();
    state.set(State::imageKey, loaded.image);
    state.set(State::originalImageKey, std::nullopt);
    state.set(State::showOriginalImageKey, false);
    state.modify(State::panelStateKey, [&](PanelReducerState& panel) {
        panel.restore(std::move(project), nullptr, nullptr, nullptr, loaded.photo, std::move(history));
        carryPanelSelection(panel, before);
    });
    state.modify(State::batchSessionKey, [&](Session& s) { s->histories.erase(loaded.id); });
    // The panel's work for the old photo stops before it starts on the new one;
    // the new photo's grade as loaded is no edit.
    return ImageEffect::concatenate(rebaseAutosave(state), PanelReducer::cancelAllEffects().map(panelAction),
                                    ImageEffect::send(image_action::batchClipLeft{std::move(left)}),
                                    sendToPanel(PanelActions::onAppear{}));
}

ImageEffect batchSwitchFailed(State& state) {
    if (state.batchSession()) {
        const UUID shown = state.panelState().project().id;
        state.modify(State::batchSessionKey, [&](Session& s) { s->currentID = shown; });
    }
    state.modify(State::batchSwitchFailuresKey, [](int& failures) { ++failures; });
    return ImageEffect::none();
}

ImageEffect batchSyncTapped(State& state) {
    const Session& session = state.batchSession();
    if (!session) return ImageEffect::none();
    const bool wasOn = session->makeStripState().syncLook;
    // Turning sync off takes effect at once; turning it on is the parent's call.
    if (wasOn) state.modify(State::batchSessionKey, [](Session& s) { s->syncLook = false; });
    return ImageEffect::send(image_action::batchSyncChanged{!wasOn, state.panelState().makeUpdatedProject(false)});
}

ImageEffect applyCopiedGrade(State&, const image_action::applyCopiedGrade& grade) {
    PresetData preset = presetFromProject(grade.look, dependency<UUIDKey>()(), dependency<DateKey>().now());
    return sendToPanel(PanelActions::applyLook{std::move(preset), grade.look.appliedPresetId, grade.crop});
}

} // namespace tw::image_core
