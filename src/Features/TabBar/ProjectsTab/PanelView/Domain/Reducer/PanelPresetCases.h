#pragma once

// Undo, redo and restore, and the preset flow: the save sheet, saving,
// loading, applying, deleting.

#include "Features/TabBar/ProjectsTab/PanelView/Domain/State/PanelReducer.h"

namespace tw::panel_cases {

using PanelEffect = Effect<PanelReducer::Action>;

PanelEffect handle(PanelReducer::State&, const PanelActions::undoButtonTapped&);
PanelEffect handle(PanelReducer::State&, const PanelActions::redoButtonTapped&);
PanelEffect handle(PanelReducer::State&, const PanelActions::restore&);
PanelEffect handle(PanelReducer::State&, const PanelActions::savePresetButtonTapped&);
PanelEffect handle(PanelReducer::State&, const PanelActions::presetNameChanged&);
PanelEffect handle(PanelReducer::State&, const PanelActions::togglePresetSettingItem&);
PanelEffect handle(PanelReducer::State&, const PanelActions::dismissSavePresetSheet&);
PanelEffect handle(PanelReducer::State&, const PanelActions::dismissPresetSavedToast&);
PanelEffect handle(PanelReducer::State&, const PanelActions::savePreset&);
PanelEffect handle(PanelReducer::State&, const PanelActions::presetSaved&);
PanelEffect handle(PanelReducer::State&, const PanelActions::loadPresets&);
PanelEffect handle(PanelReducer::State&, const PanelActions::presetsLoaded&);
PanelEffect handle(PanelReducer::State&, const PanelActions::deletePreset&);
PanelEffect handle(PanelReducer::State&, const PanelActions::presetDeleted&);
PanelEffect handle(PanelReducer::State&, const PanelActions::applyPreset&);
PanelEffect handle(PanelReducer::State&, const PanelActions::applyLook&);
PanelEffect handle(PanelReducer::State&, const PanelActions::lookPresetIDRestored&);
PanelEffect handle(PanelReducer::State&, const PanelActions::clearAppliedPreset&);

} // namespace tw::panel_cases
