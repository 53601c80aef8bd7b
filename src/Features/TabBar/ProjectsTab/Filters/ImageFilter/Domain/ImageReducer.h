#pragma once

#include "Features/TabBar/ProjectsTab/Filters/ImageFilter/Domain/ImageReducerAction.h"
#include "Features/TabBar/ProjectsTab/Filters/ImageFilter/Domain/ImageReducerState.h"
#include "Features/TabBar/ProjectsTab/PanelView/Domain/State/PanelReducer.h"
#include "Platform/Architecture/Effect.h"
#include "Platform/Architecture/Reducer.h"

namespace tw {

// The photo editor: grades one photo (or one member of a batch at a time)
// through the embedded panel. Its body runs, in order, the binding reducer,
// the panel scoped on `panelState` (so a panel action reaches the panel
// first) and the editor's own reducer inside the alert's presentation.
class ImageReducer {
public:
    using State = ImageReducerState;
    using Action = ImageReducerAction;
    using PanelBody = Reducer<PanelReducer::State, PanelReducer::Action>;

    enum class CancelID { photoDecode, autosave };

    ImageReducer();
    // With another panel body; tests use it to watch what reaches the panel.
    explicit ImageReducer(PanelBody panel);

    Effect<Action> reduce(State& state, const Action& action) const;

private:
    Reducer<State, Action> body_;
};

} // namespace tw
