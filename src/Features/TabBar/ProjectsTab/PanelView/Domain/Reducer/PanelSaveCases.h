#pragma once

// Writing the grade into the panel's project and handing it to the editor.

#include "Features/TabBar/ProjectsTab/PanelView/Domain/State/PanelReducer.h"

namespace tw::panel_cases {

Effect<PanelReducer::Action> handle(PanelReducer::State&, const PanelActions::save&);

} // namespace tw::panel_cases
