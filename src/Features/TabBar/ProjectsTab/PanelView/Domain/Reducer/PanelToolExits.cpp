#include "Features/TabBar/ProjectsTab/PanelView/Domain/Reducer/PanelToolExits.h"

#include "Features/TabBar/ProjectsTab/PanelView/Domain/Reducer/PanelRenderEffects.h"

namespace tw::panel_steps {

namespace A = PanelActions;
using Action = PanelReducer::Action;
using State = PanelReducer::State;

PanelEffect render(PanelReducer::CancelID id) { return panel_effects::renderRequest().cancellable(id, true); }

PanelEffect sendSave() { return PanelEffect::send(Action{A::save{}}); }

PanelEffect leaveCrop(State& state) {
    state.set(State::isCroppingKey, false);
    state.set(State::cropDialBaseRectKey, std::nullopt);
    state.set(State::isCropPreviewStaleKey, true);
    state.commitHistory();
    state.set(State::originalCompositionKey, nullptr);
    return PanelEffect::merge(sendSave(), render(PanelReducer::CancelID::effectsFilter));
}

PanelEffect leaveTrim(State& state) {
    state.set(State::isTrimmingKey, false);
    state.set(State::trimDraggingKey, std::nullopt);
    state.set(State::trimDraftKey, std::nullopt);
    const SharedImage& poster = state.originalImage();
    if (!state.trimPreviewsStale() || !poster) return sendSave();
    state.set(State::trimPreviewsStaleKey, false);
    return PanelEffect::merge(sendSave(),
                              PanelEffect::send(Action{A::loadPreviews{state.filtersData(), Image::fromPixels(poster, true)}}));
}

} // namespace tw::panel_steps
