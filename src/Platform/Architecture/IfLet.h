#pragma once

// An optional child: the child reducer runs on the child state while it is
// there. Child first, then the parent (see Reducer.h). When the parent's
// handling removes the child, the child's effects are cancelled.
//
//   tw::ifLet<State, Action>(Feature{}, State::editorKey, tw::ChildPath(&editor::action), Editor{});
//
// A child action that arrives while the child is absent is ignored.

#include "Platform/Architecture/CasePath.h"
#include "Platform/Architecture/Reducer.h"
#include "Platform/Architecture/StatePath.h"

#include <optional>

namespace tw {

template <class State, class Action, class Parent, class SlotPath, class Wrapper, class ChildAction, class Child>
Reducer<State, Action> ifLet(Parent parent, SlotPath slotPath, ChildPath<Wrapper, ChildAction> actionPath, Child child) {
    auto slot = detail::slot(slotPath);
    using ChildState = typename decltype(slot)::Value::value_type;
    return Reducer<State, Action>([parent, slot, actionPath, child](State& state, const Action& action) {
        const auto segment = ScopeSegment::of<Wrapper>();
        Effect<Action> childEffect;
        const ChildAction* childAction = actionPath.template extract<Action>(action);
        if (childAction && slot.get(state).has_value()) {
            childEffect = slot
                              .modify(state,
                                      [&](std::optional<ChildState>& c) {
                                          return runReducer<ChildState, ChildAction>(child, *c, *childAction);
                                      })
                              .map([actionPath](ChildAction a) { return actionPath.template embed<Action>(std::move(a)); })
                              .scoped(segment);
        }
        const bool hadChild = slot.get(state).has_value();
        Effect<Action> parentEffect = runReducer<State, Action>(parent, state, action);
        Effect<Action> cancel;
        if (hadChild && !slot.get(state).has_value()) cancel = Effect<Action>::cancelScope(segment);
        return Effect<Action>::merge(std::move(childEffect), std::move(parentEffect), std::move(cancel));
    });
}

} // namespace tw
