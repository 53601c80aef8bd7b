#pragma once

#include "Features/TabBar/ProjectsTab/PanelView/Domain/State/PanelReducerState.h"

namespace tw {

// Puts the selected tool's intensity (and the compensation intensity of
// exposure and temperature) into the intensity sliders. Nothing changes when
// the list has no entry for the tool.
void syncSelectedIntensities(PanelReducerState& state);

} // namespace tw
