#pragma once

// A feature's action as a named class over its std::variant of cases.
//
//   TW_ACTION_SUM(PanelReducerAction, PanelActions::onAppear, PanelActions::save, ...);   // the header
//   tw_action_sum(tw_panel_state "Features/.../PanelReducerAction.h" tw PanelReducerAction)  // its CMakeLists
//
// It behaves as the variant (std::visit, std::get_if, index(), construction from
// a case). Why a class and not an alias: libstdc++'s variant is a recursive
// union, so its copy, move and destruction instantiate one function per case
// and level, each named with the whole rest of the case list. For a feature of a
// hundred cases that is some 200 MB of symbol names and 4 GB of compiler memory
// in every file that copies an action. Declared here and defined in units of
// their own, those members are instantiated once; and every template over the
// action (effects, stores, runners) carries a short name.

#include <memory>
#include <type_traits>
#include <utility>
#include <variant>

namespace tw {

// The std::variant behind an action: the action itself when it is a plain variant.
template <class Action>
struct ActionVariantOf {
    using type = Action;
};
template <class Action>
    requires requires { typename Action::Variant; }
struct ActionVariantOf<Action> {
    using type = typename Action::Variant;
};
template <class Action>
using ActionVariant = typename ActionVariantOf<Action>::type;

} // namespace tw

#define TW_ACTION_SUM(Name, ...)                                                                                     \
    struct Name : std::variant<__VA_ARGS__> {                                                                        \
        using Variant = std::variant<__VA_ARGS__>;                                                                   \
        using Variant::Variant;                                                                                      \
        Name() = default;                                                                                            \
        Name(const Name&);                                                                                           \
        Name(Name&&) noexcept;                                                                                       \
        Name& operator=(const Name&);                                                                                \
        Name& operator=(Name&&) noexcept;                                                                            \
        ~Name();                                                                                                     \
    }

// The members' definitions, one per unit (the build's `tw_action_sum` writes
// the units): copying a hundred-case variant, moving it and destroying it each
// take some 0.6 to 0.9 GB to compile, and all in one unit over 2 GB.
#define TW_DEFINE_ACTION_SUM_COPY(Name) Name::Name(const Name&) = default

#define TW_DEFINE_ACTION_SUM_MOVE(Name)                                                                              \
    static_assert(std::is_nothrow_move_constructible_v<Name::Variant>, "an action's cases move without throwing");   \
    Name::Name(Name&&) noexcept = default

#define TW_DEFINE_ACTION_SUM_DESTROY(Name) Name::~Name() = default

// Assignment is a new value in place (the variant's own assignment compiles
// to another 1.6 GB): a copy is made first, so a copy that throws leaves the
// target as it was, and the move that follows does not throw.
#define TW_DEFINE_ACTION_SUM_ASSIGN(Name)                                                                            \
    Name& Name::operator=(const Name& other) {                                                                       \
        if (this != &other) {                                                                                        \
            Name copy(other);                                                                                        \
            std::destroy_at(this);                                                                                   \
            std::construct_at(this, std::move(copy));                                                                \
        }                                                                                                            \
        return *this;                                                                                                \
    }                                                                                                                \
    Name& Name::operator=(Name&& other) noexcept {                                                                   \
        if (this != &other) {                                                                                        \
            std::destroy_at(this);                                                                                   \
            std::construct_at(this, std::move(other));                                                               \
        }                                                                                                            \
        return *this;                                                                                                \
    }
