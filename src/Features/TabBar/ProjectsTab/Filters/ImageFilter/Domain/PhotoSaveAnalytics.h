#pragma once

#include "App/Analytics/Analytics.h"
#include "Features/TabBar/ProjectsTab/PanelView/Domain/State/PanelReducerState.h"

namespace tw {

// The `saveTapped` event of a photo export: the look's name ("NONE" without
// one), the effects that are on (positive intensity; none when there are
// none) and the adjustments that are not at zero (an empty list, never none).
Analytics::saveTapped photoSaveTappedEvent(const PanelReducerState& panel);

} // namespace tw
