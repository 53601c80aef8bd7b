#pragma once

#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsReducer.h"

// The grid's selection mode and the batch commands of the grid.
namespace tw::projects_cases {

using Action = ProjectsReducer::Action;
using State = ProjectsReducer::State;
namespace pa = ProjectsActions;

inline constexpr std::size_t kLongestBatchName = 40;
inline constexpr std::size_t kFullBatch = 20;

Effect<Action> handle(State& state, const pa::selectTapped&);
Effect<Action> handle(State& state, const pa::cancelSelectionTapped&);
Effect<Action> handle(State& state, const pa::selectAllTapped&);
Effect<Action> handle(State& state, const pa::toggleProjectSelection&);
Effect<Action> handle(State& state, const pa::deleteSelectedTapped&);
Effect<Action> handle(State& state, const pa::makeBatchTapped&);
Effect<Action> handle(State& state, const pa::batchTapped&);
Effect<Action> handle(State& state, const pa::toggleBatchSelection&);
Effect<Action> handle(State& state, const pa::renameBatchTapped&);
Effect<Action> handle(State& state, const pa::renameBatchConfirmed&);
Effect<Action> handle(State& state, const pa::renameBatchCancelled&);
Effect<Action> handle(State& state, const pa::ungroupBatchTapped&);
Effect<Action> handle(State& state, const pa::ungroupBatchConfirmed&);
Effect<Action> handle(State& state, const pa::ungroupBatchCancelled&);
Effect<Action> handle(State& state, const pa::deleteBatchTapped&);
Effect<Action> handle(State& state, const pa::deleteBatchConfirmed&);
Effect<Action> handle(State& state, const pa::deleteBatchCancelled&);
Effect<Action> handle(State& state, const pa::batchNoticeShown&);
Effect<Action> handle(State& state, const pa::batchNoticeDismissed&);
Effect<Action> handle(State& state, const pa::batchSyncConfirmed&);
Effect<Action> handle(State& state, const pa::batchSyncDismissed&);
Effect<Action> handle(State& state, const pa::batchThumbnailRendered&);
Effect<Action> handle(State& state, const pa::batchThumbnailFailed&);
Effect<Action> handle(State& state, const pa::batchClipImagesCompacted&);
Effect<Action> handle(State& state, const pa::batchFramesMeasured&);
Effect<Action> handle(State& state, const pa::exportBatchTapped&);
Effect<Action> handle(State& state, const pa::addClipsTapped&);

} // namespace tw::projects_cases
