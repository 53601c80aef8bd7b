#pragma once

// Only one geometry tool is open at a time: the cases that open another tool,
// or close one, run these steps on the state and return their effect.

#include "Features/TabBar/ProjectsTab/PanelView/Domain/State/PanelReducer.h"

namespace tw::panel_steps {

using PanelEffect = Effect<PanelReducer::Action>;

// Ends crop mode with one undo step and drops the clip's composition so it is
// rebuilt with the committed crop: `save` and a render under effectsFilter.
PanelEffect leaveCrop(PanelReducer::State& state);

// Ends trim mode: `save`, preceded by `loadPreviews` from the new first frame
// when a poster arrived while trimming.
PanelEffect leaveTrim(PanelReducer::State& state);

// A render request under `id`, replacing one not yet delivered.
PanelEffect render(PanelReducer::CancelID id);

PanelEffect sendSave();

} // namespace tw::panel_steps
