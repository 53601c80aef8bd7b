#pragma once

#include "Features/TabBar/ProjectsTab/ExportOptions/Domain/ExportOptionAction.h"
#include "Features/TabBar/ProjectsTab/ExportOptions/Domain/ExportOptionState.h"
#include "Platform/Architecture/Effect.h"
#include "UI/Core/HapticsClient.h"

namespace tw {

// The options card's reducer. It decides the options only; the presenting video
// editor reads `tab`, `selectedQuality` and `settings` and starts the export.
// The bitrate rules themselves are the engine's (ExportOptionRules), shared with
// batch export and the pro export, so the card never promises another figure
// than the file gets.
struct ExportOptionReducer {
    using State = ExportOptionState;
    using Action = ExportOptionAction;

    // A move of the slider this close to the suggested bitrate (a share of it) lands on it.
    static constexpr double kSnapShare = 0.05;
    // The bitrate the settings start from when a clip is probed.
    static constexpr std::int64_t kProbedStartBitrate = 16'000'000;

    Effect<Action> reduce(State& state, const Action& action) const;
};

} // namespace tw
