#pragma once

// An identified list of children: a row's action goes to the row with its id.
// Child first, then the parent (see Reducer.h). Each row's effects run in the
// row's own scope, so rows never cancel each other's effects, and a row the
// parent removes has its effects cancelled.
//
//   struct rows { tw::IdentifiedAction<tw::UUID, Row::Action> action; };
//   tw::forEach<State, Action>(Feature{}, &State::rows, tw::ChildPath(&rows::action), Row{});
//
// An action for an id that is not in the list is ignored.

#include "Platform/Architecture/CasePath.h"
#include "Platform/Architecture/IdentifiedAction.h"
#include "Platform/Architecture/Reducer.h"
#include "Platform/Architecture/StatePath.h"

#include <unordered_set>

namespace tw {

template <class State, class Action, class Parent, class SlotPath, class Wrapper, class ID, class ChildAction,
          class Child>
Reducer<State, Action> forEach(Parent parent, SlotPath slotPath,
                               ChildPath<Wrapper, IdentifiedAction<ID, ChildAction>> actionPath, Child child) {
    auto slot = detail::slot(slotPath);
    using Rows = typename decltype(slot)::Value;
    using ChildState = typename Rows::value_type;
    return Reducer<State, Action>([parent, slot, actionPath, child](State& state, const Action& action) {
        Effect<Action> childEffect;
        const auto* rowAction = actionPath.template extract<Action>(action);
        if (rowAction && slot.get(state).contains(rowAction->id)) {
            const ID id = rowAction->id;
            childEffect = slot
                              .modify(state,
                                      [&](Rows& rows) {
                                          return runReducer<ChildState, ChildAction>(child, rows[id], rowAction->action);
                                      })
                              .map([actionPath, id](ChildAction a) {
                                  return actionPath.template embed<Action>(IdentifiedAction<ID, ChildAction>{id, std::move(a)});
                              })
                              .scoped(ScopeSegment::of<Wrapper>(id));
        }
        const auto before = slot.get(state).ids();
        std::vector<Effect<Action>> effects{std::move(childEffect), runReducer<State, Action>(parent, state, action)};
        const auto& after = slot.get(state);
        for (const auto& id : before)
            if (!after.contains(id)) effects.push_back(Effect<Action>::cancelScope(ScopeSegment::of<Wrapper>(id)));
        return Effect<Action>::merge(std::move(effects));
    });
}

} // namespace tw
