// Storing the photo's edits shortly after they are made, so that a crash or a
// kill loses at most the last moment's work, not everything since the editor
// opened. Rapid edits (a brush stroke, a run of look picks) restart the pause
// and end in one store of the latest grade.
#include "Features/TabBar/ProjectsTab/Filters/ImageFilter/Domain/ImageReducer.h"
#include "Features/TabBar/ProjectsTab/Filters/ImageFilter/Domain/ImageReducerCore.h"
#include "Platform/Architecture/CasePath.h"
#include "Platform/Dependencies/ClockKey.h"
#include "Platform/Dependencies/DependencyValues.h"

namespace tw::image_core {

namespace {

using CancelID = ImageReducer::CancelID;

// Left, or never given a photo: what the panel holds now is no grade to store.
bool editsThePhoto(const State& state) { return state.panelState().originalImage() != nullptr; }

ImageEffect autosaveAfterPause() {
    auto clock = dependency<ClockKey>();
    return ImageEffect::run([clock](Send<Action> send, std::stop_token stop) {
                               if (!clock->sleep(kAutosaveDelay, stop)) return;
                               send(Action{image_action::autosaveDue{}});
                           })
        .cancellable(CancelID::autosave, true);
}

} // namespace

ImageEffect autosaveAfterPanel(State& state, const PanelReducerAction& action) {
    if (const auto* saved = extract<PanelActions::saveProject>(action)) {
        // A store of the grade on screen makes the pending one needless; a store
        // that an edit overtook on its way here does not.
        if (PhotoGrade::of(saved->value) == state.shownGrade) return ImageEffect::cancel(CancelID::autosave);
        return ImageEffect::none();
    }
    PhotoGrade grade = PhotoGrade::of(state.panelState());
    if (grade == state.shownGrade) return ImageEffect::none();
    state.shownGrade = std::move(grade);
    return editsThePhoto(state) ? autosaveAfterPause() : ImageEffect::cancel(CancelID::autosave);
}

ImageEffect autosaveDue(State& state) {
    if (!editsThePhoto(state)) return ImageEffect::none();
    return sendToPanel(PanelActions::save{});
}

ImageEffect rebaseAutosave(State& state) {
    state.shownGrade = PhotoGrade::of(state.panelState());
    return ImageEffect::cancel(CancelID::autosave);
}

} // namespace tw::image_core
