#pragma once

#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsReducer.h"

// Imports handed over by the app shell: listing, opening or announcing each
// imported project, collecting failures, the banner, and deferred previews.
namespace tw::projects_cases {

using Action = ProjectsReducer::Action;
using State = ProjectsReducer::State;
namespace pa = ProjectsActions;

Effect<Action> handle(State& state, const pa::mediaImportStarted&);
Effect<Action> handle(State& state, const pa::mediaImported&);
Effect<Action> handle(State& state, const pa::mediaImportFailed&);
Effect<Action> handle(State& state, const pa::mediaImportFinished&);
Effect<Action> handle(State& state, const pa::deferredImportPreviewLoaded&);
Effect<Action> handle(State& state, const pa::importFailureAlertDismissed&);
Effect<Action> handle(State& state, const pa::importBannerTapped&);
Effect<Action> handle(State& state, const pa::importBannerDismissed&);

} // namespace tw::projects_cases
