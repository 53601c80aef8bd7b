#pragma once

// A reducer is anything that turns (state, action) into an effect: a lambda or
// a struct with `reduce`:
//
//   struct Counter {
//       tw::Effect<Action> reduce(State& state, const Action& action) const;
//   };
//
// `tw::combine` runs reducers in the given order on the same action and merges
// their effects; `tw::Reducer<State, Action>` holds any of them.
//
// Parent and child handling of the same action, fixed for every child reducer
// (ifLet, forEach, forEachStack, presentation): the child runs first, then the
// parent. So the parent sees a child action after the child state changed, and
// may remove the child in response (its effects are then cancelled). Actions of
// the layer itself (dismiss, pop, push) go to the parent first, with the child
// still in place, and the layer applies them after.

#include "Platform/Architecture/Effect.h"

#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

namespace tw {

template <class R, class State, class Action>
concept ReducerOf = requires(const R& r, State& s, const Action& a) {
    { r.reduce(s, a) } -> std::convertible_to<Effect<Action>>;
} || std::is_invocable_r_v<Effect<Action>, const R&, State&, const Action&>;

template <class State, class Action, class R>
Effect<Action> runReducer(const R& reducer, State& state, const Action& action) {
    if constexpr (requires { reducer.reduce(state, action); }) return reducer.reduce(state, action);
    else return reducer(state, action);
}

template <class State, class Action>
class Reducer {
public:
    template <class R>
        requires(ReducerOf<R, State, Action> && !std::is_same_v<std::decay_t<R>, Reducer>)
    Reducer(R reducer)
        : reduce_([r = std::move(reducer)](State& s, const Action& a) { return runReducer<State, Action>(r, s, a); }) {}

    Effect<Action> reduce(State& state, const Action& action) const { return reduce_(state, action); }

private:
    std::function<Effect<Action>(State&, const Action&)> reduce_;
};

template <class State, class Action, class... R>
Reducer<State, Action> combine(R... reducers) {
    return Reducer<State, Action>([... rs = std::move(reducers)](State& state, const Action& action) {
        std::vector<Effect<Action>> effects;
        (effects.push_back(runReducer<State, Action>(rs, state, action)), ...);
        return Effect<Action>::merge(std::move(effects));
    });
}

} // namespace tw
