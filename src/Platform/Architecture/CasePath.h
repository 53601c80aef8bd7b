#pragma once

// Actions are std::variants with one struct per case, declared in order:
//
//   namespace counter {
//   struct onAppear {};
//   struct setValue { int value; };
//   struct child { Child::Action action; };      // a child feature's actions, wrapped
//   struct delegate { Delegate action; };        // what this feature tells its parent
//   using Action = std::variant<onAppear, setValue, child, delegate, tw::BindingAction<State>>;
//   }
//
// A case path addresses one case from outside: embed a payload, extract it back.
//
//   using SetValue = tw::CasePath<counter::Action, counter::setValue>;
//   counter::Action a = SetValue::embed({3});
//   if (const counter::setValue* p = SetValue::extract(a)) use(p->value);
//
// `tw::ChildPath(&counter::child::action)` is the path from the parent's action
// to the child's action through a wrapping case; the child reducers take one.

#include "Platform/Architecture/ActionSum.h"
#include "Platform/Architecture/CaseName.h"

#include <cstddef>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

namespace tw {

namespace detail {

template <class Case, class Variant>
struct CaseIndex;

template <class Case, class... Cases>
struct CaseIndex<Case, std::variant<Cases...>> {
    static constexpr std::size_t value = [] {
        constexpr bool matches[] = {std::is_same_v<Case, Cases>...};
        std::size_t found = sizeof...(Cases), count = 0;
        for (std::size_t i = 0; i < sizeof...(Cases); ++i)
            if (matches[i]) {
                found = i;
                ++count;
            }
        return count == 1 ? found : sizeof...(Cases);
    }();
    static_assert(value < sizeof...(Cases), "the case must appear exactly once in the action variant");
};

} // namespace detail

template <class Action, class Case>
struct CasePath {
    static constexpr std::size_t index = detail::CaseIndex<Case, ActionVariant<Action>>::value;
    static constexpr std::string_view name() { return caseName<Case>(); }

    static Action embed(Case payload) { return Action(std::in_place_index<index>, std::move(payload)); }
    static const Case* extract(const Action& action) { return tw::get_if<index>(&action); }
    static Case* extract(Action& action) { return tw::get_if<index>(&action); }
};

// Is `action` of case `Case`? Returns its payload or null.
template <class Case, class Action>
const Case* extract(const Action& action) {
    return CasePath<Action, Case>::extract(action);
}

template <class Case, class Action>
bool is(const Action& action) {
    return extract<Case>(action) != nullptr;
}

// The path from a parent action to a child action through the wrapping case
// `Wrapper { ChildAction action; }`.
template <class Wrapper, class ChildAction>
struct ChildPath {
    using Case = Wrapper;
    using Child = ChildAction;

    constexpr explicit ChildPath(ChildAction Wrapper::*member) : member_(member) {}

    template <class ParentAction>
    ParentAction embed(ChildAction child) const {
        if constexpr (std::is_default_constructible_v<Wrapper>) {
            Wrapper wrapper{};
            wrapper.*member_ = std::move(child);
            return CasePath<ParentAction, Wrapper>::embed(std::move(wrapper));
        } else {
            // A child action without a default (its first case carries a binding)
            // goes straight into the wrapper's one member.
            return CasePath<ParentAction, Wrapper>::embed(Wrapper{std::move(child)});
        }
    }
    template <class ParentAction>
    const ChildAction* extract(const ParentAction& action) const {
        const Wrapper* wrapper = CasePath<ParentAction, Wrapper>::extract(action);
        return wrapper ? &(wrapper->*member_) : nullptr;
    }

private:
    ChildAction Wrapper::*member_;
};

} // namespace tw
