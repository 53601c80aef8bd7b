#pragma once

// What a reducer returns: work for the store to do after the state changed.
//
//   using Effect = tw::Effect<Action>;
//   return Effect::none();
//   return Effect::send(Action{filter{}});                       // handled right after this action
//   return Effect::run([clock](tw::Send<Action> send, std::stop_token stop) {
//       if (!clock->sleep(40ms, stop)) return;                  // a worker thread; may block
//       send(Action{filter{}});                                  // delivered on the main executor
//   }).cancellable(CancelID::crop, /*cancelInFlight*/ true);
//   return Effect::merge(Effect::send(Action{save{}}), Effect::send(Action{filter{}}));
//   return Effect::cancel(CancelID::masks);
//
// A run body must return soon after its stop token is requested; the store joins
// its effects when it goes away. Capture copies, and reach services through
// dependencies resolved in `reduce`.

#include "Platform/Architecture/EffectScope.h"
#include "Platform/Architecture/Send.h"

#include <functional>
#include <memory>
#include <stop_token>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace tw {

template <class Action>
class Effect {
public:
    using Body = std::function<void(Send<Action>, std::stop_token)>;

    struct SendNode { Action action; };
    struct RunNode { Body body; };
    struct MergeNode { std::vector<Effect> effects; };
    struct ConcatNode { std::vector<Effect> effects; };
    struct CancelNode { CancelKey key; };
    struct CancelScopeNode { ScopePath relative; };
    struct CancellableNode { CancelKey key; bool cancelInFlight; std::vector<Effect> inner; };
    struct ScopedNode { ScopeSegment segment; std::vector<Effect> inner; };
    using Node = std::variant<SendNode, RunNode, MergeNode, ConcatNode, CancelNode, CancelScopeNode,
                              CancellableNode, ScopedNode>;

    Effect() = default;

    static Effect none() { return Effect(); }
    static Effect send(Action action) { return Effect(SendNode{std::move(action)}); }
    static Effect run(Body body) { return Effect(RunNode{std::move(body)}); }

    // All at once; done when all are done.
    static Effect merge(std::vector<Effect> effects) { return combined<MergeNode>(std::move(effects)); }
    template <class... E>
    static Effect merge(Effect first, E... rest) {
        return merge(listOf(std::move(first), std::move(rest)...));
    }
    // One after another: each starts when the one before it is done.
    static Effect concatenate(std::vector<Effect> effects) { return combined<ConcatNode>(std::move(effects)); }
    template <class... E>
    static Effect concatenate(Effect first, E... rest) {
        return concatenate(listOf(std::move(first), std::move(rest)...));
    }

    template <class E>
        requires std::is_enum_v<E>
    static Effect cancel(E id) { return Effect(CancelNode{CancelKey(id)}); }

    // Makes this effect cancellable by `id`; with `cancelInFlight`, a running effect of
    // the same id (in the same scope) is cancelled before this one starts.
    template <class E>
        requires std::is_enum_v<E>
    Effect cancellable(E id, bool cancelInFlight = false) const {
        if (isNone() && !cancelInFlight) return *this;
        return Effect(CancellableNode{CancelKey(id), cancelInFlight, {*this}});
    }

    // The same effect with its actions turned into another feature's actions.
    template <class F>
    auto map(F transform) const -> Effect<std::invoke_result_t<F, Action>> {
        using Out = std::invoke_result_t<F, Action>;
        if (!node_) return Effect<Out>();
        return std::visit([&](const auto& node) { return mapNode<Out>(node, transform); }, *node_);
    }

    bool isNone() const { return node_ == nullptr; }
    const Node* node() const { return node_.get(); }

    // Used by the child reducers: run inside a child slot / cancel everything in one.
    Effect scoped(ScopeSegment segment) const {
        if (isNone()) return *this;
        return Effect(ScopedNode{std::move(segment), {*this}});
    }
    static Effect cancelScope(ScopeSegment segment) { return Effect(CancelScopeNode{ScopePath{std::move(segment)}}); }

private:
    // The effects moved into a list: an initializer list would copy each one.
    template <class... E>
    static std::vector<Effect> listOf(Effect first, E... rest) {
        std::vector<Effect> effects;
        effects.reserve(1 + sizeof...(rest));
        effects.push_back(std::move(first));
        (effects.push_back(std::move(rest)), ...);
        return effects;
    }

    template <class>
    friend class Effect;

    template <class N>
    explicit Effect(N node) : node_(std::make_shared<const Node>(std::move(node))) {}

    template <class N>
    static Effect combined(std::vector<Effect> effects) {
        std::erase_if(effects, [](const Effect& e) { return e.isNone(); });
        if (effects.empty()) return none();
        if (effects.size() == 1) return std::move(effects.front());
        return Effect(N{std::move(effects)});
    }

    template <class Out, class F>
    static std::vector<Effect<Out>> mapAll(const std::vector<Effect>& effects, const F& transform) {
        std::vector<Effect<Out>> out;
        out.reserve(effects.size());
        for (const auto& e : effects) out.push_back(e.map(transform));
        return out;
    }

    template <class Out, class F>
    static Effect<Out> mapNode(const SendNode& n, const F& t) { return Effect<Out>::send(t(n.action)); }
    template <class Out, class F>
    static Effect<Out> mapNode(const RunNode& n, const F& t) {
        return Effect<Out>::run([body = n.body, t](Send<Out> send, std::stop_token stop) {
            body(Send<Action>([send, t](Action a) { send(t(std::move(a))); }), std::move(stop));
        });
    }
    template <class Out, class F>
    static Effect<Out> mapNode(const MergeNode& n, const F& t) {
        return Effect<Out>(typename Effect<Out>::MergeNode{mapAll<Out>(n.effects, t)});
    }
    template <class Out, class F>
    static Effect<Out> mapNode(const ConcatNode& n, const F& t) {
        return Effect<Out>(typename Effect<Out>::ConcatNode{mapAll<Out>(n.effects, t)});
    }
    template <class Out, class F>
    static Effect<Out> mapNode(const CancelNode& n, const F&) {
        return Effect<Out>(typename Effect<Out>::CancelNode{n.key});
    }
    template <class Out, class F>
    static Effect<Out> mapNode(const CancelScopeNode& n, const F&) {
        return Effect<Out>(typename Effect<Out>::CancelScopeNode{n.relative});
    }
    template <class Out, class F>
    static Effect<Out> mapNode(const CancellableNode& n, const F& t) {
        return Effect<Out>(typename Effect<Out>::CancellableNode{n.key, n.cancelInFlight, mapAll<Out>(n.inner, t)});
    }
    template <class Out, class F>
    static Effect<Out> mapNode(const ScopedNode& n, const F& t) {
        return Effect<Out>(typename Effect<Out>::ScopedNode{n.segment, mapAll<Out>(n.inner, t)});
    }

    std::shared_ptr<const Node> node_;
};

} // namespace tw
