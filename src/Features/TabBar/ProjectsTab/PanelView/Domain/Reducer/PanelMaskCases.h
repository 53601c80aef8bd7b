#pragma once

#include "Features/TabBar/ProjectsTab/PanelView/Domain/State/PanelReducer.h"

namespace tw::panel_cases {

using PanelEffect = Effect<PanelReducer::Action>;
using State = PanelReducer::State;

// The local-adjustment masks: adding, selecting, shaping, painting, peeking,
// deleting and duplicating. The panel works in the displayed (cropped) frame;
// masks are stored in source coordinates.
PanelEffect handle(State& state, const PanelActions::addMask& action);
PanelEffect handle(State& state, const PanelActions::addBrushMask& action);
PanelEffect handle(State& state, const PanelActions::selectMask& action);
PanelEffect handle(State& state, const PanelActions::maskGeometryChanged& action);
PanelEffect handle(State& state, const PanelActions::addBrushStroke& action);
PanelEffect handle(State& state, const PanelActions::setBrushSubtracting& action);
PanelEffect handle(State& state, const PanelActions::setMaskRegionVisible& action);
PanelEffect handle(State& state, const PanelActions::peekActiveMask& action);
PanelEffect handle(State& state, const PanelActions::maskPeekRendered& action);
PanelEffect handle(State& state, const PanelActions::deleteActiveMask& action);
PanelEffect handle(State& state, const PanelActions::maskShapingSelected& action);
PanelEffect handle(State& state, const PanelActions::revealMaskOverlay& action);
PanelEffect handle(State& state, const PanelActions::duplicateActiveMask& action);

} // namespace tw::panel_cases

namespace tw {

// The width of a new stroke for the brush slider (0...100): 0.012 to 0.3.
float brushStrokeWidth(double brushSize);
// The brush slider position that paints `width`, clamped to 0...100.
double brushSizeForStrokeWidth(float width);

} // namespace tw
