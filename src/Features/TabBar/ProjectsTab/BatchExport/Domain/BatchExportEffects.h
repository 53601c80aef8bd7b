#pragma once

#include "Features/TabBar/ProjectsTab/BatchExport/Domain/BatchExportAction.h"
#include "Persistence/Records/ProjectData.h"
#include "Platform/Architecture/Effect.h"

#include <chrono>
#include <string_view>
#include <vector>

namespace tw {

// Posted on the default centre when the program leaves the foreground.
inline constexpr std::string_view applicationDidEnterBackgroundNotification = "applicationDidEnterBackground";

// The sheet's effects besides the item run. Each reaches the machine only
// through the `batchExportClient`, `hapticsClient` and `clock` dependencies.
struct BatchExportEffects {
    // The free space, then each clip's probe in order.
    static Effect<BatchExportAction> opening(std::vector<ProjectData> videos);
    static Effect<BatchExportAction> diskSpace();
    static Effect<BatchExportAction> libraryAccess();
    // Relays the app going to the background and becoming active until cancelled.
    static Effect<BatchExportAction> lifecycle();
    static Effect<BatchExportAction> keepAwake(bool on);
    // Lets the screen sleep again, with the success feedback when the run went well.
    static Effect<BatchExportAction> finished(bool succeeded);
    static Effect<BatchExportAction> startNextAfter(std::chrono::seconds delay);
};

} // namespace tw
