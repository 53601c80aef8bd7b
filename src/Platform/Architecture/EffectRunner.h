#pragma once

// Walks an effect tree and starts its parts on a store's EffectRuntime.
// Internal to the architecture: Store and TestStore own one.

#include "Platform/Architecture/Effect.h"
#include "Platform/Architecture/EffectRuntime.h"

#include <atomic>
#include <functional>
#include <memory>
#include <stop_token>
#include <utility>
#include <variant>
#include <vector>

namespace tw {

template <class Action>
class EffectRunner {
public:
    struct Sink {
        // An action sent while the store is handling an action (on the main thread).
        std::function<void(Action)> now;
        // An action sent from an effect's thread. Holding the context keeps it cancellable
        // until the action is handled: a cancel that comes first still drops it.
        std::function<void(Action, std::shared_ptr<EffectRuntime::Context>)> later;
    };
    using ContextPtr = std::shared_ptr<EffectRuntime::Context>;
    using Done = std::function<void(bool onMain)>;

    EffectRunner(EffectRuntime& runtime, Sink sink) : runtime_(runtime), sink_(std::move(sink)) {}

    // Call on the main thread, right after the reducer returned `effect`.
    // `done` is called once the whole effect has finished (on whichever thread finished it).
    void start(const Effect<Action>& effect, Done done = nullptr) {
        start(effect, runtime_.root(), std::move(done), true);
    }

private:
    void start(const Effect<Action>& effect, const ContextPtr& context, Done done, bool onMain) {
        const auto* node = effect.node();
        if (!node) return finish(done, onMain);
        std::visit([&](const auto& n) { startNode(n, context, std::move(done), onMain); }, *node);
    }

    static void finish(const Done& done, bool onMain) {
        if (done) done(onMain);
    }

    void startNode(const typename Effect<Action>::SendNode& n, const ContextPtr& context, Done done, bool onMain) {
        const auto token = context->token();
        if (!token.stop_requested()) {
            if (onMain) sink_.now(n.action);
            else sink_.later(n.action, context);
        }
        finish(done, onMain);
    }

    void startNode(const typename Effect<Action>::RunNode& n, const ContextPtr& context, Done done, bool onMain) {
        auto later = sink_.later;
        const bool started = runtime_.spawn(context, [body = n.body, later, done, context](std::stop_token stop) {
            auto open = std::make_shared<std::atomic<bool>>(true);
            Send<Action> send([later, stop, open, context](Action action) {
                // Dropped once cancelled; a send after the body returned goes nowhere either.
                if (stop.stop_requested() || !open->load()) return;
                later(std::move(action), context);
            });
            body(send, stop);
            open->store(false);
            finish(done, false);
        });
        if (!started) finish(done, onMain);
    }

    void startNode(const typename Effect<Action>::MergeNode& n, const ContextPtr& context, Done done, bool onMain) {
        if (n.effects.empty()) return finish(done, onMain);
        auto remaining = std::make_shared<std::atomic<std::size_t>>(n.effects.size());
        for (const auto& e : n.effects)
            start(e, context, [remaining, done](bool main) {
                if (--*remaining == 0) finish(done, main);
            }, onMain);
    }

    void startNode(const typename Effect<Action>::ConcatNode& n, const ContextPtr& context, Done done, bool onMain) {
        startSequence(std::make_shared<const std::vector<Effect<Action>>>(n.effects), 0, context, std::move(done),
                      onMain);
    }

    void startSequence(std::shared_ptr<const std::vector<Effect<Action>>> effects, std::size_t index,
                       const ContextPtr& context, Done done, bool onMain) {
        if (index == effects->size() || context->token().stop_requested()) return finish(done, onMain);
        start((*effects)[index], context, [this, effects, index, context, done](bool main) {
            startSequence(effects, index + 1, context, done, main);
        }, onMain);
    }

    void startNode(const typename Effect<Action>::CancelNode& n, const ContextPtr& context, Done done, bool onMain) {
        runtime_.cancel(*context, n.key);
        finish(done, onMain);
    }

    void startNode(const typename Effect<Action>::CancelScopeNode& n, const ContextPtr& context, Done done,
                   bool onMain) {
        runtime_.cancelScope(*context, n.relative);
        finish(done, onMain);
    }

    void startNode(const typename Effect<Action>::CancellableNode& n, const ContextPtr& context, Done done,
                   bool onMain) {
        auto child = runtime_.cancellableChild(context, n.key, n.cancelInFlight);
        startNode(typename Effect<Action>::MergeNode{n.inner}, child, std::move(done), onMain);
    }

    void startNode(const typename Effect<Action>::ScopedNode& n, const ContextPtr& context, Done done, bool onMain) {
        auto child = runtime_.scopedChild(context, n.segment);
        startNode(typename Effect<Action>::MergeNode{n.inner}, child, std::move(done), onMain);
    }

    EffectRuntime& runtime_;
    Sink sink_;
};

} // namespace tw
