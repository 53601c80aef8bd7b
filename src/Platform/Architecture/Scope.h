#pragma once

// Runs a child reducer on a part of the state that is always there, for the
// actions of one wrapping case. Used inside `combine`, in the order given:
//
//   tw::combine<State, Action>(
//       tw::scope<State, Action>(&State::settings, tw::ChildPath(&settings::action), Settings{}),
//       Feature{});

#include "Platform/Architecture/CasePath.h"
#include "Platform/Architecture/Reducer.h"
#include "Platform/Architecture/StatePath.h"

namespace tw {

template <class State, class Action, class SlotPath, class Wrapper, class ChildAction, class Child>
Reducer<State, Action> scope(SlotPath slotPath, ChildPath<Wrapper, ChildAction> actionPath, Child child) {
    auto slot = detail::slot(slotPath);
    using ChildState = typename decltype(slot)::Value;
    return Reducer<State, Action>([slot, actionPath, child](State& state, const Action& action) {
        const ChildAction* childAction = actionPath.template extract<Action>(action);
        if (!childAction) return Effect<Action>::none();
        return slot
            .modify(state, [&](ChildState& c) { return runReducer<ChildState, ChildAction>(child, c, *childAction); })
            .map([actionPath](ChildAction a) { return actionPath.template embed<Action>(std::move(a)); });
    });
}

} // namespace tw
