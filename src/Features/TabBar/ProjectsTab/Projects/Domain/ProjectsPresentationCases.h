#pragma once

#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsReducer.h"

// The entry points for new work and the presented screens that are not editors.
namespace tw::projects_cases {

using Action = ProjectsReducer::Action;
using State = ProjectsReducer::State;
namespace pa = ProjectsActions;

Effect<Action> handle(State& state, const pa::addProjectTapped&);
Effect<Action> handle(State& state, const pa::askGalleryAccess&);
Effect<Action> handle(State& state, const pa::navigateToGalleryPermission&);
Effect<Action> handle(State& state, const pa::galleryAccess&);
Effect<Action> handle(State& state, const pa::newBatchTapped&);
Effect<Action> handle(State& state, const pa::batchSourceClosed&);
Effect<Action> handle(State& state, const pa::batchExport&);
Effect<Action> handle(State& state, const pa::whatIsNew&);

} // namespace tw::projects_cases
