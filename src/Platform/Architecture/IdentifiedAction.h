#pragma once

#include <string_view>

namespace tw {

// The action of one row of an identified list: `struct rows { tw::IdentifiedAction<ID, Row::Action> action; };`
template <class ID, class Action>
struct IdentifiedAction {
    static constexpr std::string_view caseName = "element";
    ID id;
    Action action;
};

} // namespace tw
