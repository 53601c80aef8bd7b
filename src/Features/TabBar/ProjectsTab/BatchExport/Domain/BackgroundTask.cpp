#include "Features/TabBar/ProjectsTab/BatchExport/Domain/BackgroundTask.h"

namespace tw {

void BackgroundTask::Slot::end() {
    std::lock_guard lock(mutex);
    if (id == BatchExportClient::kInvalidBackgroundTask) return;
    endTask(id);
    id = BatchExportClient::kInvalidBackgroundTask;
}

BackgroundTask::BackgroundTask(std::string_view name, const BatchExportClient& client)
    : slot_(std::make_shared<Slot>()) {
    slot_->endTask = client.endBackgroundTask;
    const std::weak_ptr<Slot> weak = slot_;
    const auto id = client.beginBackgroundTask(name, [weak] {
        if (auto slot = weak.lock()) slot->end();
    });
    std::lock_guard lock(slot_->mutex);
    slot_->id = id;
}

BackgroundTask::~BackgroundTask() { end(); }

void BackgroundTask::end() { slot_->end(); }

bool BackgroundTask::isValid() const {
    std::lock_guard lock(slot_->mutex);
    return slot_->id != BatchExportClient::kInvalidBackgroundTask;
}

} // namespace tw
