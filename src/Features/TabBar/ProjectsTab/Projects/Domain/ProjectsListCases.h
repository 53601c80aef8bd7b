#pragma once

#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsReducer.h"

// The projects list: appearing, loading, sorting, saving, deleting and copying
// projects, lifting the loader, and the app-update flag.
namespace tw::projects_cases {

using Action = ProjectsReducer::Action;
using State = ProjectsReducer::State;
namespace pa = ProjectsActions;

Effect<Action> handle(State& state, const pa::onAppear&);
Effect<Action> handle(State& state, const pa::loadProjects&);
Effect<Action> handle(State& state, const pa::projectsLoaded&);
Effect<Action> handle(State& state, const pa::stillsStored&);
Effect<Action> handle(State& state, const pa::batchesLoaded&);
Effect<Action> handle(State& state, const pa::loadingFinished&);
Effect<Action> handle(State& state, const pa::sort&);
Effect<Action> handle(State& state, const pa::setSortType&);
Effect<Action> handle(State& state, const pa::setSortOrder&);
Effect<Action> handle(State& state, const pa::saveProject&);
Effect<Action> handle(State& state, const pa::saveProjects&);
Effect<Action> handle(State& state, const pa::deleteProject&);
Effect<Action> handle(State& state, const pa::projectDeleted&);
Effect<Action> handle(State& state, const pa::libraryUnavailable&);
Effect<Action> handle(State& state, const pa::unreadableProjectsFound&);
Effect<Action> handle(State& state, const pa::copyProject&);
Effect<Action> handle(State& state, const pa::versionUpdate&);

} // namespace tw::projects_cases
