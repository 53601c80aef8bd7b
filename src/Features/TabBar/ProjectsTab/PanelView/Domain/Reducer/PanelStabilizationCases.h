#pragma once

#include "Features/TabBar/ProjectsTab/PanelView/Domain/State/PanelReducer.h"

namespace tw::panel_cases {

using PanelEffect = Effect<PanelReducer::Action>;
using State = PanelReducer::State;

// The stabilise tool of a clip: opening it, running, cancelling, interrupting
// and resuming the motion analysis, its result, the strength and the lock.
PanelEffect handle(State& state, const PanelActions::stabilizeToolTapped& action);
PanelEffect handle(State& state, const PanelActions::exitStabilize& action);
PanelEffect handle(State& state, const PanelActions::stabilizeAnalyzeTapped& action);
PanelEffect handle(State& state, const PanelActions::stabilizeCancelTapped& action);
PanelEffect handle(State& state, const PanelActions::stabilizeInterrupted& action);
PanelEffect handle(State& state, const PanelActions::stabilizeResumeIfInterrupted& action);
PanelEffect handle(State& state, const PanelActions::stabilizeProgress& action);
PanelEffect handle(State& state, const PanelActions::stabilizeAnalysisFinished& action);
PanelEffect handle(State& state, const PanelActions::stabilizeAnalysisFailed& action);
PanelEffect handle(State& state, const PanelActions::stabilizeStrengthSelected& action);
PanelEffect handle(State& state, const PanelActions::stabilizeLockToggled& action);

} // namespace tw::panel_cases

namespace tw::panel_steps {

// Keeps a running scan and the stored analysis consistent with the current
// trim: a scan whose range no longer holds the clip is cancelled, and a stored
// analysis that no longer covers it switches the strength off. With
// `showsTrimNotice`, either of those raises the trim notice.
Effect<PanelReducer::Action> revalidateStabilization(PanelReducer::State& state, bool showsTrimNotice);

// Commits a stabilisation edit and renders it anew with a rebuilt composition.
Effect<PanelReducer::Action> applyStabilizationChange(PanelReducer::State& state);

} // namespace tw::panel_steps
