#pragma once

#include "Features/TabBar/ProjectsTab/PanelView/Domain/State/PanelReducer.h"

namespace tw::panel_cases {

using PanelEffect = Effect<PanelReducer::Action>;
using State = PanelReducer::State;

// The crop tool: crop mode, the straightening dial, the rectangle, the aspect,
// flips, quarter turns, reset and guides, and whether the preview shows the
// crop. Every write of `crop` notifies, even when the value is unchanged.
PanelEffect handle(State& state, const PanelActions::cropToolTapped& action);
PanelEffect handle(State& state, const PanelActions::exitCrop& action);
PanelEffect handle(State& state, const PanelActions::cropDialChanged& action);
PanelEffect handle(State& state, const PanelActions::cropDialEditingChanged& action);
PanelEffect handle(State& state, const PanelActions::cropRectChanged& action);
PanelEffect handle(State& state, const PanelActions::cropRectEditingChanged& action);
PanelEffect handle(State& state, const PanelActions::cropAspectSelected& action);
PanelEffect handle(State& state, const PanelActions::cropRotateLeft& action);
PanelEffect handle(State& state, const PanelActions::cropFlip& action);
PanelEffect handle(State& state, const PanelActions::cropReset& action);
PanelEffect handle(State& state, const PanelActions::cropGuidesToggled& action);
PanelEffect handle(State& state, const PanelActions::mediaSizeLoaded& action);
PanelEffect handle(State& state, const PanelActions::cropRendered& action);

} // namespace tw::panel_cases
