#include "Features/TabBar/ProjectsTab/Filters/ImageFilter/Domain/ImageReducerCore.h"

#include "Platform/Architecture/CasePath.h"
#include "Platform/Foundation/Localizer.h"

#include <utility>
#include <variant>

namespace tw::image_core {

namespace {

using namespace image_action;

// Cases the projects feature handles, and those the earlier steps already did.
template <class Case>
ImageEffect handle(State&, const Case&) {
    return ImageEffect::none();
}

ImageEffect handle(State& state, const panel& p) {
    ImageEffect reaction = reactToPanel(state, p.action);
    return ImageEffect::merge(std::move(reaction), autosaveAfterPanel(state, p.action));
}
ImageEffect handle(State& state, const image_action::autosaveDue&) { return image_core::autosaveDue(state); }
ImageEffect handle(State& state, const navigateToExport&) {
    countExport(state);
    return ImageEffect::none();
}
ImageEffect handle(State& state, const batchExportRequested&) {
    countExport(state);
    return ImageEffect::none();
}
ImageEffect handle(State& state, const showOriginalImage& show) {
    state.set(State::showOriginalImageKey, show.isPressing);
    return ImageEffect::none();
}
ImageEffect handle(State& state, const image_action::showError& error) { return image_core::showError(state, error.value); }
ImageEffect handle(State& state, const popToBack&) {
    return ImageEffect::merge(rebaseAutosave(state),
                              ImageEffect::send(projectSaved{state.panelState().makeUpdatedProject(true)}));
}
ImageEffect handle(State& state, const onDisappear&) {
    ImageEffect leaving = leaveEditor(state);
    return ImageEffect::merge(rebaseAutosave(state), std::move(leaving));
}
ImageEffect handle(State& state, const image_action::saveButtonTapped&) { return image_core::saveButtonTapped(state); }
ImageEffect handle(State& state, const savePresetPromptAccepted&) {
    state.set(State::showsSavePresetPromptKey, false);
    state.set(State::exportsAfterPresetSheetKey, true);
    return sendToPanel(PanelActions::savePresetButtonTapped{});
}
ImageEffect handle(State& state, const savePresetPromptDeclined&) {
    state.set(State::showsSavePresetPromptKey, false);
    return ImageEffect::send(image_action::continueExport{});
}
ImageEffect handle(State& state, const image_action::continueExport&) { return image_core::continueExport(state); }
ImageEffect handle(State& state, const image_action::exportThisClip&) { return image_core::exportThisClip(state); }

ImageEffect handle(State& state, const image_action::batchClipTapped& tap) { return image_core::batchClipTapped(state, tap.value); }
ImageEffect handle(State& state, const image_action::batchPhotoLoaded& loaded) {
    return image_core::batchPhotoLoaded(state, loaded);
}
ImageEffect handle(State& state, const image_action::batchSwitchFailed&) { return image_core::batchSwitchFailed(state); }
ImageEffect handle(State& state, const batchClipMenu& menu) {
    return ImageEffect::send(batchClipRequested{menu.action, menu.clipIDs, state.panelState().makeUpdatedProject(false)});
}
ImageEffect handle(State& state, const image_action::applyCopiedGrade& grade) {
    return image_core::applyCopiedGrade(state, grade);
}
ImageEffect handle(State& state, const image_action::batchSyncTapped&) { return image_core::batchSyncTapped(state); }
ImageEffect handle(State& state, const batchExportSelectedTapped& tap) {
    return ImageEffect::send(batchExportRequested{tap.value, state.panelState().makeUpdatedProject(false)});
}

// After the sheet closes, the export goes on only when the prompt opened it.
ImageEffect presetSheetEnded(State& state) {
    if (!state.exportsAfterPresetSheet()) return ImageEffect::none();
    state.set(State::exportsAfterPresetSheetKey, false);
    return ImageEffect::send(image_action::continueExport{});
}

} // namespace

ImageEffect reduceCore(State& state, const Action& action) {
    return tw::visit([&](const auto& payload) { return handle(state, payload); }, action);
}

ImageEffect reactToPanel(State& state, const PanelReducerAction& action) {
    if (const auto* updated = extract<PanelActions::previewImageUpdated>(action)) {
        // The panel has already dropped a render that a newer one overtook.
        if (state.panelState().isSupersededRender(updated->generation)) return ImageEffect::none();
        state.set(State::previewImageKey, updated->image);
        return ImageEffect::none();
    }
    if (const auto* slider = extract<PanelActions::sliderFilterIntensityChanged>(action))
        return slider->editing ? ImageEffect::none() : sendToPanel(PanelActions::save{});
    if (const auto* save = extract<PanelActions::saveProject>(action)) {
        // Leaving stored the grade as it was then and freed the photo: a store
        // asked for before that, arriving now, holds an older grade and would
        // overwrite the newer one.
        if (!state.panelState().originalImage()) return ImageEffect::none();
        return ImageEffect::send(projectSaved{save->value});
    }
    if (const auto* alert = extract<PanelActions::showErrorAlert>(action))
        return ImageEffect::send(image_action::showError{FilterError::raw(alert->title, alert->message)});
    if (is<PanelActions::presetSaved>(action) || is<PanelActions::dismissSavePresetSheet>(action))
        return presetSheetEnded(state);
    return ImageEffect::none();
}

ImageEffect showError(State& state, const FilterError& error) {
    ImageAlert alert{error.title(), error.text(), {ImageAlert::Button{localized("video.button.ok"), ImageAlert::Role::cancel}}};
    state.set(State::alertKey, State::Alert(std::move(alert)));
    return ImageEffect::none();
}

Action panelAction(PanelReducerAction action) { return Action{image_action::panel{std::move(action)}}; }

ImageEffect sendToPanel(PanelReducerAction action) { return ImageEffect::send(panelAction(std::move(action))); }

void countExport(State& state) {
    // A counter that cannot be stored only risks one more prompt later; the export goes on.
    (void)state.exportsStartedCount.setWrappedValue(state.exportsStartedCount.wrappedValue() + 1);
}

} // namespace tw::image_core
