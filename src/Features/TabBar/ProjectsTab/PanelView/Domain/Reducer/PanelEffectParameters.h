#pragma once

// Moving values between the panel's one-tool sliders and the grade's entries,
// and the icon of each effect kind.

#include "Features/TabBar/ProjectsTab/PanelView/Domain/State/PanelIntensitySync.h"
#include "Features/TabBar/ProjectsTab/PanelView/Domain/State/PanelReducerState.h"

#include <optional>
#include <string_view>
#include <vector>

namespace tw {

// Copies the stored parameters of an effect's entry into the effect sliders:
// glow and threshold for bloom and halation, size and glow for grain, direction
// for motion; other options and a missing entry change nothing.
void loadEffectParameters(PanelReducerState& state, EditOption option);

// Writes one effect parameter into one entry: the given effect's entry when it
// exists, else the entry the parameter belongs to (direction: motion, size:
// grain, glow and threshold: halation; the others: the first grain, halation,
// scratch or motion entry). Nothing when that entry is missing.
void setEffectParameter(std::vector<EditCollection>& edits, float value, float EditCollection::*parameter,
                        std::optional<EditOption> option);

// Whether the option is one of the six film effects.
bool isEffectOption(EditOption option);

// The bundle image name of an effect kind's icon; none for `none`.
std::optional<std::string_view> iconResource(ComplexShit kind);

} // namespace tw
