#pragma once

// The actions of a navigation stack: an element's own action, pop (from an
// element upwards) and push. `struct path { tw::StackAction<Element::State, Element::Action> action; };`

#include "Platform/Architecture/StackState.h"

#include <string_view>
#include <variant>

namespace tw {

template <class Action>
struct StackElementAction {
    static constexpr std::string_view caseName = "element";
    StackElementID id;
    Action action;
};

struct StackPopFrom {
    static constexpr std::string_view caseName = "popFrom";
    StackElementID id;
};

template <class State>
struct StackPush {
    static constexpr std::string_view caseName = "push";
    State state;
};

template <class State, class Action>
using StackAction = std::variant<StackElementAction<Action>, StackPopFrom, StackPush<State>>;

} // namespace tw
