#pragma once

#include "Features/TabBar/ProjectsTab/PanelView/Domain/State/PanelReducer.h"

namespace tw::panel_cases {

using PanelEffect = Effect<PanelReducer::Action>;
using State = PanelReducer::State;

// The trim tool of a clip: the file's duration and frame grid, handle drags
// that land on the frame grid when they end, the playhead, one-frame nudges,
// and the poster frame with the look thumbnails made from it.
PanelEffect handle(State& state, const PanelActions::trimToolTapped& action);
PanelEffect handle(State& state, const PanelActions::exitTrim& action);
PanelEffect handle(State& state, const PanelActions::trimFileInfoLoaded& action);
PanelEffect handle(State& state, const PanelActions::trimDragChanged& action);
PanelEffect handle(State& state, const PanelActions::trimHandleChanged& action);
PanelEffect handle(State& state, const PanelActions::trimPlayheadScrubbed& action);
PanelEffect handle(State& state, const PanelActions::trimHandleNudged& action);
PanelEffect handle(State& state, const PanelActions::refreshTrimPoster& action);
PanelEffect handle(State& state, const PanelActions::trimPosterCreated& action);

} // namespace tw::panel_cases
