#pragma once

#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/Domain/VideoSaveTappedEvent.h"
#include "Features/TabBar/ProjectsTab/PanelView/Domain/State/PanelReducerState.h"

namespace tw {

// The "save_tapped" record of an export request made from the panel's grade:
// effects counted above 0, adjustments away from 0 (negative ones count).
VideoSaveTappedEvent makeVideoSaveTappedEvent(const PanelReducerState& panel, bool withProSettings);

} // namespace tw
