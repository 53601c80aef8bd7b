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
#include <vector>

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
    const UUID previous = session->currentID;
    const UUID shown = state.panelState().project().id;
    state.modify(State::batchSessionKey, [&](Session& s) { s->currentID = id; });
    // Back to the photo still on screen: only the decode on its way is dropped.
    if (id == shown) return ImageEffect::cancel(ImageReducer::CancelID::photoDecode);

    std::vector<ImageEffect> effects;
    // The member left is handed on whole: its pending store has nothing left to do.
    if (previous == shown)
        effects.push_back(ImageEffect::merge(ImageEffect::cancel(ImageReducer::CancelID::autosave),
                                             ImageEffect::send(image_action::batchClipLeft{parkShownClip(state)})));
    if (targetType.isVideo()) {
        // This editor shows photos only.
        effects.push_back(ImageEffect::send(image_action::batchSwitchFailed{}));
    } else {
        effects.push_back(photoDecodeEffect(dependency<ImageFilterClientKey>(), targetType.url(), id)
                              .cancellable(ImageReducer::CancelID::photoDecode, true));
    }
    return ImageEffect::merge(std::move(effects));
}

ImageEffect batchPhotoLoaded(State& state, const image_action::batchPhotoLoaded& loaded) {
    const Session& session = state.batchSession();
    if (!session || session->currentID != loaded.id) return ImageEffect::none();
    const ProjectData* target = session->projects.find(loaded.id);
    if (!target) return ImageEffect::none();
    ProjectData project = *target;
    std::optional<UndoHistory> history;
    if (const auto parked = session->histories.find(loaded.id); parked != session->histories.end())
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
