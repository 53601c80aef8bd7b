#pragma once

// The runtime of a feature: owns the state, handles actions one at a time on
// the main executor and runs the effects the reducer returns.
//
//   tw::Store<Editor::State, Editor::Action> store(Editor::State{}, Editor::body());
//   store.send(Editor::Action{Editor::onAppear{}});          // from any thread; handled on the main executor
//   const auto& state = store.state();                        // main thread only
//   auto panel = store.scope(Editor::State::panelKey, tw::ChildPath(&Editor::panel::action));
//   panel.send(Panel::Action{Panel::save{}});                 // arrives as Editor::panel{save}
//
// `send` only queues: the action is reduced when the main executor runs the
// store's task. An action an effect returns with `Effect::send` is reduced right
// after the action that returned it; an action a run effect sends is posted to
// the main executor and dropped there if its effect was cancelled meanwhile.
//
// Views observe through the state's registrar (ObservationTracking). Copies of a
// Store are handles to the same store; the store lives while any handle does,
// and when it goes its effects are cancelled and joined.

#include "Platform/Architecture/AllCasePaths.h"
#include "Platform/Architecture/CasePath.h"
#include "Platform/Architecture/EffectRunner.h"
#include "Platform/Architecture/EffectRuntime.h"
#include "Platform/Architecture/MainExecutor.h"
#include "Platform/Architecture/Reducer.h"
#include "Platform/Architecture/StatePath.h"
#include "Platform/Dependencies/DependencyValues.h"

#include <cstdio>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

namespace tw {

struct StoreOptions {
    // Default: MainExecutor::shared().
    std::shared_ptr<MainExecutor> executor;
    // Changes this store's dependencies (on top of the values current where it is made).
    std::function<void(DependencyValues&)> dependencies;
    // Told about failures inside effects and reducers; default: a line on stderr.
    std::function<void(const std::string&)> onIssue;
};

template <class State, class Action>
class Store {
public:
    Store(State initial, Reducer<State, Action> reducer, StoreOptions options = {}) {
        auto root = Root::make(std::move(initial), std::move(reducer), std::move(options));
        state_ = [root = root.get()]() -> const State& { return root->state; };
        send_ = [weak = std::weak_ptr<Root>(root)](Action action) {
            if (auto r = weak.lock()) r->post(std::move(action));
        };
        inFlight_ = [root = root.get()] { return root->runtime.inFlight() > 0; };
        owner_ = std::move(root);
    }

    void send(Action action) const { send_(std::move(action)); }
    const State& state() const { return state_(); }
    bool hasEffectsInFlight() const { return inFlight_(); }

    // A store of a part of this one: its state is the slot, its actions are wrapped in the case.
    template <class SlotPath, class Wrapper, class ChildAction>
    auto scope(SlotPath slotPath, ChildPath<Wrapper, ChildAction> actionPath) const {
        auto slot = detail::slot(slotPath);
        using ChildState = typename decltype(slot)::Value;
        return scope<ChildState, ChildAction>([slot](const State& s) -> const ChildState& { return slot.get(s); },
                                              [actionPath](ChildAction a) {
                                                  return actionPath.template embed<Action>(std::move(a));
                                              });
    }

    // The general form: any projection of the state (an optional child's value, once it is
    // known to be there) and any embedding of the child's actions.
    template <class ChildState, class ChildAction>
    Store<ChildState, ChildAction> scope(std::function<const ChildState&(const State&)> toChild,
                                         std::function<Action(ChildAction)> embed) const {
        Store<ChildState, ChildAction> child;
        child.owner_ = owner_;
        child.state_ = [parent = state_, toChild]() -> const ChildState& { return toChild(parent()); };
        child.send_ = [parent = send_, embed](ChildAction a) { parent(embed(std::move(a))); };
        child.inFlight_ = inFlight_;
        return child;
    }

private:
    template <class, class>
    friend class Store;
    Store() = default;

    struct Root {
        State state;
        Reducer<State, Action> reducer;
        std::shared_ptr<MainExecutor> executor;
        std::function<void(const std::string&)> onIssue;
        EffectRuntime runtime;
        std::optional<EffectRunner<Action>> runner;
        std::deque<Action> pending;
        bool handling = false;

        Root(State s, Reducer<State, Action> r, std::shared_ptr<MainExecutor> e, DependencyValues d,
             std::function<void(const std::string&)> issue)
            : state(std::move(s)), reducer(std::move(r)), executor(std::move(e)), onIssue(issue),
              runtime(std::move(d), issue) {}
        // Effects reach the runner and this root until they are joined, so stop them first.
        ~Root() { runtime.shutdown(); }

        static std::shared_ptr<Root> make(State s, Reducer<State, Action> r, StoreOptions options) {
            auto executor = options.executor ? options.executor : MainExecutor::shared();
            if (!executor) throw std::logic_error("Store: no main executor (install one with MainExecutor::setShared)");
            DependencyValues values = DependencyValues::current();
            if (options.dependencies) options.dependencies(values);
            auto issue = options.onIssue ? options.onIssue : [](const std::string& message) {
                std::fprintf(stderr, "tintwell: %s\n", message.c_str());
            };
            auto root = std::make_shared<Root>(std::move(s), std::move(r), std::move(executor), std::move(values), issue);
            std::weak_ptr<Root> weak = root;
            root->self = weak;
            root->runner.emplace(root->runtime, typename EffectRunner<Action>::Sink{
                [weak](Action a) {
                    if (auto alive = weak.lock()) alive->pending.push_back(std::move(a));
                },
                [weak](Action a, std::shared_ptr<EffectRuntime::Context> context) {
                    auto alive = weak.lock();
                    if (!alive) return;
                    alive->executor->post([weak, a = std::move(a), context]() mutable {
                        auto target = weak.lock();
                        if (target && !context->token().stop_requested()) target->handle(std::move(a));
                    });
                }});
            return root;
        }

        void post(Action action) {
            executor->post([weak = self, a = std::move(action)]() mutable {
                if (auto alive = weak.lock()) alive->handle(std::move(a));
            });
        }

        void handle(Action action) {
            pending.push_back(std::move(action));
            if (handling) return;
            handling = true;
            while (!pending.empty()) {
                Action next = std::move(pending.front());
                pending.pop_front();
                reduceAndRun(next);
            }
            handling = false;
        }

        void reduceAndRun(const Action& action) {
            Effect<Action> effect;
            try {
                DependencyScope scope(runtime.dependencies());
                effect = reducer.reduce(state, action);
            } catch (const std::exception& e) {
                onIssue(std::string("Reducing ") + std::string(caseNameOf(action)) + " failed: " + e.what());
                return;
            }
            // A finished run effect wakes the main executor, so a loop waiting for effects re-checks.
            runner->start(effect, [exec = executor](bool onMain) {
                if (!onMain) exec->post([] {});
            });
        }

        std::weak_ptr<Root> self;
    };

    std::shared_ptr<void> owner_;
    std::function<const State&()> state_;
    std::function<void(Action)> send_;
    std::function<bool()> inFlight_;
};

} // namespace tw
