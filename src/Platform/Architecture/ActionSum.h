#pragma once

// A feature's action: one of its cases, as a std::variant would hold it.
//
//   TW_ACTION_SUM(PanelReducerAction, PanelActions::onAppear, PanelActions::save, ...);
//
//   PanelReducerAction a = PanelActions::save{};
//   if (const auto* s = tw::get_if<PanelActions::save>(&a)) ...
//   tw::visit([](const auto& payload) { ... }, a);
//
// Why not std::variant: libstdc++'s variant is a recursive union, so copying,
// moving, destroying or building one of a hundred cases instantiates a
// function per case and level, each named with the rest of the case list. A
// unit that copied the projects feature's action carried some 200 MB of such
// names and took 4 GB to compile. Here every operation is a table with one
// entry per case, each entry named by its case alone.
//
// `tw::get_if`, `tw::get`, `tw::holds_alternative` and `tw::visit` take both
// these and std::variants, so code that reads actions and other variants uses
// them throughout. An action never becomes valueless: assignment copies first.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>
#include <variant>

namespace tw {

namespace detail {

template <std::size_t I, class T>
struct SumLeaf {
    using type = T;
};
template <class Indices, class... Cases>
struct SumLeaves;
template <std::size_t... I, class... Cases>
struct SumLeaves<std::index_sequence<I...>, Cases...> : SumLeaf<I, Cases>... {};
template <std::size_t I, class T>
SumLeaf<I, T> sumLeafAt(const SumLeaf<I, T>&);

// The case at index I, found by overload resolution over one base per case
// rather than by recursion over the list.
template <std::size_t I, class... Cases>
using SumCaseAt =
    typename decltype(sumLeafAt<I>(std::declval<SumLeaves<std::index_sequence_for<Cases...>, Cases...>>()))::type;

template <class T, class... Cases>
constexpr std::size_t sumCaseCount() {
    return (std::size_t{0} + ... + std::size_t{std::is_same_v<T, Cases>});
}

template <class T, class... Cases>
constexpr std::size_t sumIndexOf() {
    constexpr bool matches[] = {std::is_same_v<T, Cases>...};
    for (std::size_t i = 0; i < sizeof...(Cases); ++i)
        if (matches[i]) return i;
    return sizeof...(Cases);
}

template <class T>
void sumCopy(void* to, const void* from) {
    ::new (to) T(*static_cast<const T*>(from));
}
template <class T>
void sumMove(void* to, void* from) noexcept {
    ::new (to) T(std::move(*static_cast<T*>(from)));
}
template <class T>
void sumDestroy(void* at) noexcept {
    static_cast<T*>(at)->~T();
}
template <class R, class F, class T, class Storage>
R sumVisit(F& f, Storage* at) {
    using Payload = std::conditional_t<std::is_const_v<Storage>, const T, T>;
    return std::invoke(f, *std::launder(static_cast<Payload*>(at)));
}
template <class R, class F, class T>
R sumVisitMoved(F& f, void* at) {
    return std::invoke(f, std::move(*std::launder(static_cast<T*>(at))));
}

template <class T, class... Cases>
concept OneCaseOf = sumCaseCount<std::remove_cvref_t<T>, Cases...>() == 1;

} // namespace detail

template <class... Cases>
class ActionSum {
    static_assert(sizeof...(Cases) > 0 && sizeof...(Cases) < 65535);
    static_assert((std::is_nothrow_move_constructible_v<Cases> && ...), "an action's cases move without throwing");
    using First = detail::SumCaseAt<0, Cases...>;

public:
    // The case list, for the tables of cases; never held as an object.
    using Variant = std::variant<Cases...>;

    ActionSum() noexcept(std::is_nothrow_default_constructible_v<First>)
        requires std::is_default_constructible_v<First>
        : index_(0) {
        ::new (storage()) First();
    }

    template <class T>
        requires detail::OneCaseOf<T, Cases...>
    ActionSum(T&& payload) : index_(detail::sumIndexOf<std::remove_cvref_t<T>, Cases...>()) {
        ::new (storage()) std::remove_cvref_t<T>(std::forward<T>(payload));
    }

    template <std::size_t I, class... Args>
    explicit ActionSum(std::in_place_index_t<I>, Args&&... args) : index_(I) {
        ::new (storage()) detail::SumCaseAt<I, Cases...>(std::forward<Args>(args)...);
    }

    template <class T, class... Args>
        requires detail::OneCaseOf<T, Cases...>
    explicit ActionSum(std::in_place_type_t<T>, Args&&... args) : index_(detail::sumIndexOf<T, Cases...>()) {
        ::new (storage()) T(std::forward<Args>(args)...);
    }

    ActionSum(const ActionSum& other) : index_(other.index_) { kCopy[index_](storage(), other.storage()); }
    ActionSum(ActionSum&& other) noexcept : index_(other.index_) { kMove[index_](storage(), other.storage()); }

    ActionSum& operator=(const ActionSum& other) {
        if (this != &other) {
            ActionSum copy(other);
            *this = std::move(copy);
        }
        return *this;
    }
    ActionSum& operator=(ActionSum&& other) noexcept {
        if (this != &other) {
            kDestroy[index_](storage());
            index_ = other.index_;
            kMove[index_](storage(), other.storage());
        }
        return *this;
    }
    template <class T>
        requires detail::OneCaseOf<T, Cases...>
    ActionSum& operator=(T&& payload) {
        return *this = ActionSum(std::forward<T>(payload));
    }

    ~ActionSum() { kDestroy[index_](storage()); }

    std::size_t index() const noexcept { return index_; }
    static constexpr bool valueless_by_exception() noexcept { return false; }

    template <class T>
    static constexpr std::size_t indexOf = detail::sumIndexOf<T, Cases...>();
    template <std::size_t I>
    using CaseAt = detail::SumCaseAt<I, Cases...>;

    template <std::size_t I>
    CaseAt<I>* payloadIf() noexcept {
        return index_ == I ? std::launder(static_cast<CaseAt<I>*>(storage())) : nullptr;
    }
    template <std::size_t I>
    const CaseAt<I>* payloadIf() const noexcept {
        return index_ == I ? std::launder(static_cast<const CaseAt<I>*>(storage())) : nullptr;
    }

    template <class F>
    decltype(auto) visitPayload(F&& f) & {
        using R = std::invoke_result_t<F&, First&>;
        static constexpr R (*table[])(F&, void*) = {&detail::sumVisit<R, F, Cases, void>...};
        return table[index_](f, storage());
    }
    template <class F>
    decltype(auto) visitPayload(F&& f) const& {
        using R = std::invoke_result_t<F&, const First&>;
        static constexpr R (*table[])(F&, const void*) = {&detail::sumVisit<R, F, Cases, const void>...};
        return table[index_](f, storage());
    }
    template <class F>
    decltype(auto) visitPayload(F&& f) && {
        using R = std::invoke_result_t<F&, First&&>;
        static constexpr R (*table[])(F&, void*) = {&detail::sumVisitMoved<R, F, Cases>...};
        return table[index_](f, storage());
    }

private:
    void* storage() noexcept { return storage_; }
    const void* storage() const noexcept { return storage_; }

    static constexpr void (*kCopy[])(void*, const void*) = {&detail::sumCopy<Cases>...};
    static constexpr void (*kMove[])(void*, void*) noexcept = {&detail::sumMove<Cases>...};
    static constexpr void (*kDestroy[])(void*) noexcept = {&detail::sumDestroy<Cases>...};

    alignas(Cases...) std::byte storage_[std::max({sizeof(Cases)...})];
    std::uint16_t index_;
};

// The std::variant behind an action's cases: the action itself when it is a
// plain variant.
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

// The std::variant accessors, for std::variants and action sums alike.
using std::get;
using std::get_if;
using std::holds_alternative;
using std::visit;

template <class T, class... Cases>
    requires detail::OneCaseOf<T, Cases...>
T* get_if(ActionSum<Cases...>* sum) noexcept {
    return sum ? sum->template payloadIf<detail::sumIndexOf<T, Cases...>()>() : nullptr;
}
template <class T, class... Cases>
    requires detail::OneCaseOf<T, Cases...>
const T* get_if(const ActionSum<Cases...>* sum) noexcept {
    return sum ? sum->template payloadIf<detail::sumIndexOf<T, Cases...>()>() : nullptr;
}
template <std::size_t I, class... Cases>
auto* get_if(ActionSum<Cases...>* sum) noexcept {
    return sum ? sum->template payloadIf<I>() : nullptr;
}
template <std::size_t I, class... Cases>
const auto* get_if(const ActionSum<Cases...>* sum) noexcept {
    return sum ? sum->template payloadIf<I>() : nullptr;
}

template <class T, class... Cases>
    requires detail::OneCaseOf<T, Cases...>
bool holds_alternative(const ActionSum<Cases...>& sum) noexcept {
    return sum.index() == detail::sumIndexOf<T, Cases...>();
}

template <class T, class... Cases>
    requires detail::OneCaseOf<T, Cases...>
T& get(ActionSum<Cases...>& sum) {
    if (T* p = tw::get_if<T>(&sum)) return *p;
    throw std::bad_variant_access();
}
template <class T, class... Cases>
    requires detail::OneCaseOf<T, Cases...>
const T& get(const ActionSum<Cases...>& sum) {
    if (const T* p = tw::get_if<T>(&sum)) return *p;
    throw std::bad_variant_access();
}
template <class T, class... Cases>
    requires detail::OneCaseOf<T, Cases...>
T&& get(ActionSum<Cases...>&& sum) {
    if (T* p = tw::get_if<T>(&sum)) return std::move(*p);
    throw std::bad_variant_access();
}

template <class F, class... Cases>
decltype(auto) visit(F&& f, ActionSum<Cases...>& sum) {
    return sum.visitPayload(std::forward<F>(f));
}
template <class F, class... Cases>
decltype(auto) visit(F&& f, const ActionSum<Cases...>& sum) {
    return sum.visitPayload(std::forward<F>(f));
}
template <class F, class... Cases>
decltype(auto) visit(F&& f, ActionSum<Cases...>&& sum) {
    return std::move(sum).visitPayload(std::forward<F>(f));
}

} // namespace tw

// A named action over its cases, so every template over it carries a short
// name (a hundred case names spelt out in every effect, store and runner
// symbol would be most of a unit's debug information).
#define TW_ACTION_SUM(Name, ...)                                                                                     \
    struct Name : ::tw::ActionSum<__VA_ARGS__> {                                                                     \
        using ::tw::ActionSum<__VA_ARGS__>::ActionSum;                                                               \
        using ::tw::ActionSum<__VA_ARGS__>::operator=;                                                               \
    }
