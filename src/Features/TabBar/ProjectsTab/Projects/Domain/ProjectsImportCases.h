#pragma once

#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsReducer.h"

// The progress of a batch import as its items arrive, fail or are prepared
// late, and the deferred clips it leaves behind.
namespace tw::projects_cases {

using Action = ProjectsReducer::Action;
using State = ProjectsReducer::State;
namespace pa = ProjectsActions;

Effect<Action> handle(State& state, const pa::batchImportItemStarted&);
Effect<Action> handle(State& state, const pa::batchImportTransferStarted&);
Effect<Action> handle(State& state, const pa::batchImportTransferProgress&);
Effect<Action> handle(State& state, const pa::batchImportDownloadProgress&);
Effect<Action> handle(State& state, const pa::batchImportItemImported&);
Effect<Action> handle(State& state, const pa::batchImportItemPrepared&);
Effect<Action> handle(State& state, const pa::batchImportItemFailed&);
Effect<Action> handle(State& state, const pa::batchImportOutOfSpace&);
Effect<Action> handle(State& state, const pa::batchImportItemDeferred&);
Effect<Action> handle(State& state, const pa::deferredClipSaved&);

} // namespace tw::projects_cases

namespace tw {

// Ends the item being transferred: no current item, and a transfer phase
// goes back to importing.
void finishBatchImportItem(ProjectsReducer::State& state);
// Writes the deferred shared clips to the user defaults.
void saveDeferredSharedClipIDs(const ProjectsReducer::State& state);

} // namespace tw
