#pragma once

// The part of a store that runs effects: worker threads, the cancellation
// registry and the count of effects in flight. One per store instance, so
// cancellation ids never reach across stores. Internal to the architecture.

#include "Platform/Architecture/EffectScope.h"
#include "Platform/Dependencies/ActivityTracker.h"
#include "Platform/Dependencies/DependencyValues.h"

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

namespace tw {

class EffectRuntime {
public:
    // A node of the cancellation tree: stopping it stops everything started inside it.
    struct Context {
        std::stop_source source;
        ScopePath scope;
        std::optional<ScopedCancelKey> key;
        std::optional<std::stop_callback<std::function<void()>>> link;
        std::shared_ptr<Context> parent;
        std::stop_token token() const { return source.get_token(); }
    };
    using Issue = std::function<void(const std::string&)>;

    EffectRuntime(DependencyValues dependencies, Issue onIssue);
    ~EffectRuntime();
    EffectRuntime(const EffectRuntime&) = delete;
    EffectRuntime& operator=(const EffectRuntime&) = delete;

    // Stops every effect and joins its thread; later effects do not start.
    void shutdown();

    std::shared_ptr<Context> root() const { return root_; }
    std::shared_ptr<Context> scopedChild(const std::shared_ptr<Context>& parent, const ScopeSegment& segment);
    std::shared_ptr<Context> cancellableChild(const std::shared_ptr<Context>& parent, const CancelKey& key,
                                              bool cancelInFlight);
    void cancel(const Context& within, const CancelKey& key);
    void cancelScope(const Context& within, const ScopePath& relative);

    // Runs `work` on a worker thread with the store's dependencies; false if it cannot start.
    bool spawn(const std::shared_ptr<Context>& context, std::function<void(std::stop_token)> work);

    std::size_t inFlight() const;
    ActivityTracker& activity() { return *activity_; }
    const DependencyValues& dependencies() const { return dependencies_; }
    void reportIssue(const std::string& message) const;

private:
    std::shared_ptr<Context> makeChild(const std::shared_ptr<Context>& parent, ScopePath scope,
                                       std::optional<ScopedCancelKey> key);
    template <class Match>
    void stopWhere(Match match);
    void finished(std::thread::id id);
    void reapFinished();

    DependencyValues dependencies_;
    Issue onIssue_;
    std::shared_ptr<ActivityTracker> activity_ = std::make_shared<ActivityTracker>();
    std::shared_ptr<Context> root_ = std::make_shared<Context>();

    mutable std::mutex mutex_;
    bool shuttingDown_ = false;
    std::size_t inFlight_ = 0;
    std::vector<std::weak_ptr<Context>> contexts_;
    std::map<std::thread::id, std::thread> threads_;
    std::vector<std::thread::id> finished_;
};

} // namespace tw
