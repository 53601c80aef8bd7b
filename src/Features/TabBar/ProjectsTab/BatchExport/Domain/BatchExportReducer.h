#pragma once

#include "Features/TabBar/ProjectsTab/BatchExport/Domain/BatchExportAction.h"
#include "Features/TabBar/ProjectsTab/BatchExport/Domain/BatchExportState.h"
#include "Platform/Architecture/Effect.h"

#include <chrono>
#include <cstdint>

namespace tw {

// Exports a batch of photos or clips one item at a time to the photo library:
// the choices before the run, the queue, pause, stop, continue, retry and
// close, the app leaving and coming back, and interrupted items.
struct BatchExportReducer {
    using State = BatchExportState;
    using Action = BatchExportAction;
    using Delegate = batch_export_action::Delegate;
    using delegate = batch_export_action::delegate;
    using dismissed = batch_export_action::dismissed;

    enum class CancelID { clip, lifecycle };

    // The third interruption of one item fails it.
    static constexpr std::int64_t kInterruptionLimit = 3;
    static constexpr std::chrono::seconds kInterruptionRetryDelay{1};

    Effect<Action> reduce(State& state, const Action& action) const;
};

} // namespace tw
