#pragma once

// The panel's reactions to a binding. The bound value is written first (the
// architecture's binding step), so the reaction sees the new value stored.

#include "Features/TabBar/ProjectsTab/PanelView/Domain/State/PanelReducer.h"

namespace tw::panel_cases {

Effect<PanelReducer::Action> handle(PanelReducer::State&, const PanelActions::binding&);

} // namespace tw::panel_cases
