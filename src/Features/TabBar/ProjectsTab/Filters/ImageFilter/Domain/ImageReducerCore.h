#pragma once

#include "Features/TabBar/ProjectsTab/Filters/ImageFilter/Domain/ImageReducerAction.h"
#include "Features/TabBar/ProjectsTab/Filters/ImageFilter/Domain/ImageReducerState.h"
#include "Platform/Architecture/Effect.h"

#include <chrono>

namespace tw::image_core {

using State = ImageReducerState;
using Action = ImageReducerAction;
using ImageEffect = Effect<Action>;

// The editor's own step for one action, after the binding and panel steps.
ImageEffect reduceCore(State& state, const Action& action);

// Each case family, in its own file.
ImageEffect reactToPanel(State& state, const PanelReducerAction& action);
ImageEffect showError(State& state, const FilterError& error);
ImageEffect leaveEditor(State& state);
ImageEffect saveButtonTapped(State& state);
ImageEffect continueExport(State& state);
ImageEffect exportThisClip(State& state);

ImageEffect batchClipTapped(State& state, const UUID& id);
ImageEffect batchPhotoLoaded(State& state, const image_action::batchPhotoLoaded& loaded);
ImageEffect batchSwitchFailed(State& state);
ImageEffect batchSyncTapped(State& state);
ImageEffect applyCopiedGrade(State& state, const image_action::applyCopiedGrade& grade);

// How long the editor waits after the last edit before it stores the grade.
inline constexpr std::chrono::milliseconds kAutosaveDelay{300};
// Starts (or restarts) the pause before the store when the panel step changed
// the grade; drops it when the panel stored the grade on screen itself.
ImageEffect autosaveAfterPanel(State& state, const PanelReducerAction& action);
// The pause has passed: the panel stores the grade, unless the editor was left.
ImageEffect autosaveDue(State& state);
// The panel now shows another photo, or the editor hands the grade on itself:
// no pause is pending, and what the panel shows is the grade seen.
ImageEffect rebaseAutosave(State& state);

// An action of the embedded panel, wrapped.
Action panelAction(PanelReducerAction action);
ImageEffect sendToPanel(PanelReducerAction action);
// Counts one started export in the user defaults.
void countExport(State& state);

} // namespace tw::image_core
