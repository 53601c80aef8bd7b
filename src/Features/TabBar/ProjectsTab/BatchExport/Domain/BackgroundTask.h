#pragma once

#include "Features/TabBar/ProjectsTab/BatchExport/Domain/BatchExportClient.h"

#include <memory>
#include <mutex>
#include <string_view>

namespace tw {

// Keeps the app alive while an item is saved after the user left it. Ends once:
// either by `end` or when the system's time is up, whichever comes first.
class BackgroundTask {
public:
    BackgroundTask(std::string_view name, const BatchExportClient& client);
    ~BackgroundTask();
    BackgroundTask(const BackgroundTask&) = delete;
    BackgroundTask& operator=(const BackgroundTask&) = delete;

    void end();
    bool isValid() const;

private:
    struct Slot {
        std::mutex mutex;
        BatchExportClient::BackgroundTaskID id = BatchExportClient::kInvalidBackgroundTask;
        std::function<void(BatchExportClient::BackgroundTaskID)> endTask;
        void end();
    };
    std::shared_ptr<Slot> slot_;
};

} // namespace tw
