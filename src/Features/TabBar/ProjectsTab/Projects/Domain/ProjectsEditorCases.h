#pragma once

#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsReducer.h"

// Opening projects in the editors, what the editors on the stack report back,
// the export screen's closing, and quitting with an editor or export open.
namespace tw::projects_cases {

using Action = ProjectsReducer::Action;
using State = ProjectsReducer::State;
namespace pa = ProjectsActions;

Effect<Action> handle(State& state, const pa::projectSelected&);
Effect<Action> handle(State& state, const pa::navigateToImageFilter&);
Effect<Action> handle(State& state, const pa::navigateToVideoFilter&);
Effect<Action> handle(State& state, const pa::changeMedia&);
Effect<Action> handle(State& state, const pa::path&);
Effect<Action> handle(State& state, const pa::exportAction&);
Effect<Action> handle(State& state, const pa::exportShown&);
Effect<Action> handle(State& state, const pa::willTerminate&);
Effect<Action> handle(State& state, const pa::editsStoreChecked&);

} // namespace tw::projects_cases
