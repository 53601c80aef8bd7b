#include "Features/TabBar/ProjectsTab/Filters/ImageFilter/Domain/ImageReducer.h"

#include "Features/TabBar/ProjectsTab/Filters/ImageFilter/Domain/ImageReducerCore.h"
#include "Platform/Architecture/BindingReducer.h"
#include "Platform/Architecture/Presentation.h"
#include "Platform/Architecture/Scope.h"

#include <utility>

namespace tw {

namespace {

struct Core {
    Effect<ImageReducerAction> reduce(ImageReducerState& state, const ImageReducerAction& action) const {
        return image_core::reduceCore(state, action);
    }
};

} // namespace

ImageReducer::ImageReducer() : ImageReducer(PanelReducer{}) {}

ImageReducer::ImageReducer(PanelBody panel)
    : body_(combine<State, Action>(
          BindingReducer<State, Action>{},
          scope<State, Action>(State::panelStateKey, ChildPath(&image_action::panel::action), std::move(panel)),
          presentation<State, Action>(Core{}, State::alertKey, ChildPath(&image_action::alert::action)))) {}

Effect<ImageReducer::Action> ImageReducer::reduce(State& state, const Action& action) const {
    return body_.reduce(state, action);
}

} // namespace tw
