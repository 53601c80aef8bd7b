#pragma once

#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/Domain/VideoReducerAction.h"
#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/Domain/VideoReducerState.h"
#include "Platform/Architecture/Effect.h"

namespace tw {

// The video editor: one clip in a player, its frames fed to the grading panel,
// trim, playback and histogram kept in step with the panel, and the hand-off
// to export. For every action, in order: the binding, the panel child, the
// editor's own cases with its alert and export-options sheet, and after every
// panel action the trim and stabilisation-scan reconciliation.
struct VideoReducer {
    using State = VideoReducerState;
    using Action = VideoReducerAction;

    enum class CancelID { videoEnded, videoStatus, videoFrames, colorHistogram, mediaServicesReset, batchExportRelease };

    Effect<Action> reduce(State& state, const Action& action) const;
};

} // namespace tw
