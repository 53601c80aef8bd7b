#include "Platform/Architecture/EffectRuntime.h"

#include <exception>
#include <utility>

namespace tw {

namespace {

// Set on an effect's thread when that thread itself released the last owner of
// the runtime (a store dropped from inside one of its own effects): it cannot
// join itself, so it is let go, and it touches nothing of the runtime again.
thread_local bool runtimeReleasedOnThisThread = false;

} // namespace

EffectRuntime::EffectRuntime(DependencyValues dependencies, Issue onIssue)
    : dependencies_(std::move(dependencies)), onIssue_(std::move(onIssue)) {}

EffectRuntime::~EffectRuntime() { shutdown(); }

void EffectRuntime::shutdown() {
    {
        std::lock_guard lock(mutex_);
        shuttingDown_ = true;
    }
    root_->source.request_stop();
    for (;;) {
        std::map<std::thread::id, std::thread> running;
        {
            std::lock_guard lock(mutex_);
            running.swap(threads_);
            finished_.clear();
        }
        if (running.empty()) return;
        for (auto& [id, thread] : running) {
            if (id == std::this_thread::get_id()) {
                runtimeReleasedOnThisThread = true;
                thread.detach();
            } else {
                thread.join();
            }
        }
    }
}

std::shared_ptr<EffectRuntime::Context> EffectRuntime::makeChild(const std::shared_ptr<Context>& parent,
                                                                 ScopePath scope,
                                                                 std::optional<ScopedCancelKey> key) {
    auto child = std::make_shared<Context>();
    child->scope = std::move(scope);
    child->key = std::move(key);
    child->parent = parent;
    child->link.emplace(parent->token(), [source = child->source]() mutable { source.request_stop(); });
    std::lock_guard lock(mutex_);
    std::erase_if(contexts_, [](const auto& weak) { return weak.expired(); });
    contexts_.push_back(child);
    return child;
}

std::shared_ptr<EffectRuntime::Context> EffectRuntime::scopedChild(const std::shared_ptr<Context>& parent,
                                                                   const ScopeSegment& segment) {
    ScopePath scope = parent->scope;
    scope.push_back(segment);
    return makeChild(parent, std::move(scope), std::nullopt);
}

std::shared_ptr<EffectRuntime::Context> EffectRuntime::cancellableChild(const std::shared_ptr<Context>& parent,
                                                                        const CancelKey& key, bool cancelInFlight) {
    if (cancelInFlight) cancel(*parent, key);
    return makeChild(parent, parent->scope, ScopedCancelKey{parent->scope, key});
}

template <class Match>
void EffectRuntime::stopWhere(Match match) {
    std::vector<std::shared_ptr<Context>> matching;
    {
        std::lock_guard lock(mutex_);
        for (const auto& weak : contexts_)
            if (auto context = weak.lock(); context && match(*context)) matching.push_back(std::move(context));
    }
    // Outside the lock: stop callbacks run here and may take other locks (a test clock's).
    for (const auto& context : matching) context->source.request_stop();
}

void EffectRuntime::cancel(const Context& within, const CancelKey& key) {
    const ScopedCancelKey scoped{within.scope, key};
    stopWhere([&](const Context& c) { return c.key && *c.key == scoped; });
}

void EffectRuntime::cancelScope(const Context& within, const ScopePath& relative) {
    ScopePath prefix = within.scope;
    prefix.insert(prefix.end(), relative.begin(), relative.end());
    stopWhere([&](const Context& c) { return hasPrefix(c.scope, prefix); });
}

bool EffectRuntime::spawn(const std::shared_ptr<Context>& context, std::function<void(std::stop_token)> work) {
    reapFinished();
    std::lock_guard lock(mutex_);
    if (shuttingDown_ || context->token().stop_requested()) return false;
    ++inFlight_;
    activity_->begin();
    // The thread keeps its own share of what it uses while the work runs: the
    // work may release the runtime itself (see shutdown).
    std::thread thread([this, context, work = std::move(work), dependencies = dependencies_, activity = activity_] {
        {
            DependencyScope dependencyScope(dependencies);
            ActivityTracker::Scope activityScope(activity.get());
            try {
                work(context->token());
            } catch (const std::exception& e) {
                if (!runtimeReleasedOnThisThread) reportIssue(std::string("An effect failed: ") + e.what());
            } catch (...) {
                if (!runtimeReleasedOnThisThread) reportIssue("An effect failed with an unknown exception");
            }
        }
        if (runtimeReleasedOnThisThread) return;
        finished(std::this_thread::get_id());
    });
    const auto id = thread.get_id();
    threads_.emplace(id, std::move(thread));
    return true;
}

void EffectRuntime::finished(std::thread::id id) {
    {
        std::lock_guard lock(mutex_);
        --inFlight_;
        finished_.push_back(id);
    }
    activity_->end();
}

void EffectRuntime::reapFinished() {
    std::vector<std::thread> done;
    {
        std::lock_guard lock(mutex_);
        for (auto id : finished_) {
            if (auto it = threads_.find(id); it != threads_.end()) {
                done.push_back(std::move(it->second));
                threads_.erase(it);
            }
        }
        finished_.clear();
    }
    for (auto& thread : done) thread.join();
}

std::size_t EffectRuntime::inFlight() const {
    std::lock_guard lock(mutex_);
    return inFlight_;
}

void EffectRuntime::reportIssue(const std::string& message) const {
    if (onIssue_) onIssue_(message);
}

} // namespace tw
