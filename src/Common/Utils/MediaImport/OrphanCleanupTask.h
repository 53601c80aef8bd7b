#pragma once

#include <future>
#include <optional>

namespace tw {

// The launch sweep of media files that no project names. The app starts it
// and records it here; a drain of the pending-import store waits for it, so
// a freshly moved media file is never taken for an orphan before its project
// is saved. None before the app started it.
std::optional<std::shared_future<void>> orphanCleanupTask();
void setOrphanCleanupTask(std::optional<std::shared_future<void>> task);

} // namespace tw
