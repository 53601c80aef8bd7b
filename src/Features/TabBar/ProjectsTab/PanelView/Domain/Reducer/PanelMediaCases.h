#pragma once

// Setting up the panel's media when an editor opens, log detection, and
// dropping the media when it closes.

#include "Features/TabBar/ProjectsTab/PanelView/Domain/State/PanelReducer.h"

namespace tw::panel_cases {

using PanelEffect = Effect<PanelReducer::Action>;

PanelEffect handle(PanelReducer::State&, const PanelActions::onAppear&);
PanelEffect handle(PanelReducer::State&, const PanelActions::onDisappear&);
PanelEffect handle(PanelReducer::State&, const PanelActions::assetTracksLoaded&);
PanelEffect handle(PanelReducer::State&, const PanelActions::detectLOGVideo&);
PanelEffect handle(PanelReducer::State&, const PanelActions::logVideoDetected&);
PanelEffect handle(PanelReducer::State&, const PanelActions::createOriginalImage&);
PanelEffect handle(PanelReducer::State&, const PanelActions::imagesCreated&);
PanelEffect handle(PanelReducer::State&, const PanelActions::originalCompositionBuilt&);
PanelEffect handle(PanelReducer::State&, const PanelActions::playerShouldPlay&);
PanelEffect handle(PanelReducer::State&, const PanelActions::logConversionNoticeShown&);
PanelEffect handle(PanelReducer::State&, const PanelActions::stabilizationTrimNoticeShown&);

// The `source` entry carries the log conversion: full strength for log footage, off otherwise.
void setSourceConversion(PanelReducer::State& state, CurrentBaseLog log);

} // namespace tw::panel_cases
