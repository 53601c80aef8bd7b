#pragma once

#include <functional>
#include <mutex>

namespace tw {

// The handle of a running pro export. Cancelling is idempotent: the cancel action
// runs at most once, outside the lock, so it may call back into the export.
class ProExportHandle {
public:
    explicit ProExportHandle(std::function<void()> onCancel = {}) : onCancel_(std::move(onCancel)) {}

    void setOnCancel(std::function<void()> action);
    void cancel();
    bool cancelled() const;

private:
    mutable std::mutex lock_;
    bool cancelled_ = false;
    std::function<void()> onCancel_;
};

} // namespace tw
