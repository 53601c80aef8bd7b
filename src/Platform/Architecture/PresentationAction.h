#pragma once

// The actions of a presented child: its own actions while presented, and
// dismiss. `struct destination { tw::PresentationAction<Child::Action> action; };`

#include <string_view>
#include <variant>

namespace tw {

template <class Action>
struct Presented {
    static constexpr std::string_view caseName = "presented";
    Action action;
};

struct Dismiss {
    static constexpr std::string_view caseName = "dismiss";
};

template <class Action>
using PresentationAction = std::variant<Presented<Action>, Dismiss>;

} // namespace tw
