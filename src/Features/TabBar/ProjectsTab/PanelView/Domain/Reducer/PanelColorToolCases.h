#pragma once

// The curve, HSL and colour-wheel panels and the histogram.

#include "Features/TabBar/ProjectsTab/PanelView/Domain/State/PanelReducer.h"

namespace tw::panel_cases {

using PanelEffect = Effect<PanelReducer::Action>;

PanelEffect handle(PanelReducer::State&, const PanelActions::colorCurvesChannelChanged&);
PanelEffect handle(PanelReducer::State&, const PanelActions::hslBandChanged&);
PanelEffect handle(PanelReducer::State&, const PanelActions::colorWheelBandChanged&);
PanelEffect handle(PanelReducer::State&, const PanelActions::colorWheelChanged&);
PanelEffect handle(PanelReducer::State&, const PanelActions::histogramUpdated&);
PanelEffect handle(PanelReducer::State&, const PanelActions::restoreColorCurve&);
PanelEffect handle(PanelReducer::State&, const PanelActions::colorCurvesPointStopDragging&);

} // namespace tw::panel_cases
