#pragma once

// The table of all case paths of an action, in declaration order, with lookup
// by action. Nothing here knows how many cases a feature has.
//
//   for (const auto& path : tw::allCasePaths<Action>()) log(path.name());
//   const auto& path = tw::allCasePaths<Action>().lookup(action);   // path.index() == action.index()
//   if (auto* p = path.extract<setValue>(action)) ...                 // null for any other case

#include "Platform/Architecture/ActionSum.h"
#include "Platform/Architecture/CasePath.h"

#include <array>
#include <cstddef>
#include <string_view>
#include <variant>

namespace tw {

template <class Action>
class AnyCasePath {
public:
    static constexpr std::size_t unmatched = std::variant_npos;

    constexpr AnyCasePath(std::size_t index, std::string_view name) : index_(index), name_(name) {}

    constexpr std::size_t index() const { return index_; }
    constexpr std::string_view name() const { return name_; }
    bool isFallback() const { return index_ == unmatched; }
    bool matches(const Action& action) const { return !isFallback() && action.index() == index_; }

    // The payload when `action` is of this path's case and `Case` is that case's type.
    template <class Case>
    const Case* extract(const Action& action) const {
        if (CasePath<Action, Case>::index != index_) return nullptr;
        return CasePath<Action, Case>::extract(action);
    }

private:
    std::size_t index_;
    std::string_view name_;
};

template <class Action, class Variant = ActionVariant<Action>>
class AllCasePaths;

template <class ActionType, class... Cases>
class AllCasePaths<ActionType, std::variant<Cases...>> {
public:
    using Action = ActionType;
    using Path = AnyCasePath<Action>;

    static const AllCasePaths& instance() {
        static const AllCasePaths table;
        return table;
    }

    static constexpr std::size_t size() { return sizeof...(Cases); }
    auto begin() const { return paths_.begin(); }
    auto end() const { return paths_.end(); }
    const Path& operator[](std::size_t index) const { return paths_.at(index); }

    // The path of the action's case; the fallback (which never extracts) only for a
    // variant left valueless by an exception.
    const Path& lookup(const Action& action) const {
        return action.valueless_by_exception() ? fallback_ : paths_[action.index()];
    }
    const Path& fallback() const { return fallback_; }

private:
    AllCasePaths() : paths_(make(std::index_sequence_for<Cases...>{})) {}

    template <std::size_t... I>
    static std::array<Path, sizeof...(Cases)> make(std::index_sequence<I...>) {
        return {Path(I, caseName<Cases>())...};
    }

    std::array<Path, sizeof...(Cases)> paths_;
    Path fallback_{Path::unmatched, "unmatched"};
};

template <class Action>
const AllCasePaths<Action>& allCasePaths() {
    return AllCasePaths<Action>::instance();
}

// The name of the case an action holds, for messages.
template <class Action>
std::string_view caseNameOf(const Action& action) {
    return allCasePaths<Action>().lookup(action).name();
}

} // namespace tw
