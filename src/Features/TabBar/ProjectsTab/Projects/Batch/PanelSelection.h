#pragma once

#include "Features/TabBar/ProjectsTab/PanelView/Domain/State/PanelReducerState.h"

namespace tw {

// Keeps the user's place in the panel when another batch member is loaded
// into it: the open mode, the look folder (when this catalogue has it) and
// the selected tool, with the tool's intensities read from the new grade.
void carryPanelSelection(PanelReducerState& into, const PanelReducerState& from);

} // namespace tw
