#pragma once

// Writes the value of a `binding` action into the state through its key. Put it
// before the feature's own reducer, so the feature sees the value already stored:
//
//   tw::combine<State, Action>(tw::BindingReducer<State, Action>{}, Feature{});

#include "Platform/Architecture/BindingAction.h"
#include "Platform/Architecture/CasePath.h"
#include "Platform/Architecture/Effect.h"

namespace tw {

template <class State, class Action>
struct BindingReducer {
    Effect<Action> reduce(State& state, const Action& action) const {
        if (const auto* binding = extract<BindingAction<State>>(action)) binding->apply(state);
        return Effect<Action>::none();
    }
};

} // namespace tw
