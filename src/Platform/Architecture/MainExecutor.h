#pragma once

// The main thread's queue. Stores handle actions one at a time on it: effects
// post what they send, and the store reduces it there. The app implements it by
// posting the callable to the Qt event loop (a queued invocation on a QObject of
// the main thread) and installs it once at start-up with `setShared`; tests use a
// ManualExecutor they step by hand.

#include <functional>
#include <memory>

namespace tw {

class MainExecutor {
public:
    virtual ~MainExecutor() = default;
    // Runs `task` later on the main thread, after tasks posted before it. Safe from any thread.
    virtual void post(std::function<void()> task) = 0;

    // The executor stores use when they are not given one.
    static std::shared_ptr<MainExecutor> shared();
    static void setShared(std::shared_ptr<MainExecutor> executor);
};

} // namespace tw
