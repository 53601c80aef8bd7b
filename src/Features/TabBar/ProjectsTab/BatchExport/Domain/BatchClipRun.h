#pragma once

#include "Features/TabBar/ProjectsTab/BatchExport/Domain/BatchExportAction.h"
#include "Features/TabBar/ProjectsTab/BatchExport/Domain/BatchExportEncoders.h"
#include "Features/TabBar/ProjectsTab/BatchExport/Domain/BatchExportIntent.h"
#include "Features/TabBar/ProjectsTab/BatchExport/Domain/BatchExportState.h"
#include "Platform/Architecture/Effect.h"

#include <chrono>

namespace tw {

// Exports one item: waits for the render gate, lets a hot machine cool down,
// renders, saves under a background task and reports every step. It holds the
// gate until its clean-up, on every way out.
struct BatchClipRun {
    static constexpr std::chrono::seconds kSeriousCoolDown{10};
    static constexpr std::chrono::seconds kCriticalPoll{5};
    static constexpr std::string_view kBackgroundTaskName = "BatchExportSave";

    static Effect<BatchExportAction> effect(BatchExportClip clip, BatchExportIntent intent,
                                            BatchExportEncoders encoders);
};

} // namespace tw
