/*
 * Guards a cancelled flag and a stored action with one lock, so cancel and its callers on other
 * threads agree on both.
 */
#include "Rendering/ProExportHandle.h"

#include <utility>

namespace tw {

void ProExportHandle::setOnCancel(std::function<void()> action) {
    std::lock_guard guard(lock_);
    onCancel_ = std::move(action);
}

void ProExportHandle::cancel() {
    std::function<void()> action;
    {
        std::lock_guard guard(lock_);
        cancelled_ = true;
        // Taking the action out under the lock leaves an empty slot, so a concurrent or repeated
        // cancel finds nothing to run.
        action = std::exchange(onCancel_, nullptr);
    }
    if (action) action();
}

bool ProExportHandle::cancelled() const {
    std::lock_guard guard(lock_);
    return cancelled_;
}

} // namespace tw
