#pragma once

// The panel's effects on the presets store. Each resolves the store from the
// presetsRepository dependency when it is made (inside reduce), makes one call
// off the main thread and answers with one action.

#include "Features/TabBar/ProjectsTab/PanelView/Domain/State/PanelReducer.h"

namespace tw::panel_effects {

using PanelEffect = Effect<PanelReducer::Action>;

// `presetSaved` with the preset, or `showErrorAlert` (the "unavailable" texts
// when the store cannot be opened, else the save-failed texts, logged).
PanelEffect savePresetEffect(PresetData preset);
// `presetsLoaded` with the store's list; a failure is only logged.
PanelEffect loadPresetsEffect();
// `presetDeleted` with the preset, or `showErrorAlert` with the delete-failed texts (logged).
PanelEffect deletePresetEffect(PresetData preset);

// Straight lines from (0, 0) to (1, 1) for rgb, red, green and blue, with fresh point ids.
CurvePointsByChannel identityCurves();

} // namespace tw::panel_effects
