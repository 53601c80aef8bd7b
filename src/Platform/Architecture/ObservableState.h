#pragma once

// Observable feature states. Tracked fields are declared with TW_TRACKED; plain
// members stay untracked; TW_OBSERVABLE_STATE closes the struct with the
// registrar (the last member) and the write operations.
//
//   struct EditorState {
//       TW_TRACKED(bool, isCropping, false);
//       TW_TRACKED(double, intensity, 1.0);
//       TW_TRACKED_BY(tw::NeverEqual, std::optional<Histogram>, histogram);
//       EditSnapshot committedSnapshot;            // untracked: plain storage
//       TW_OBSERVABLE_STATE();
//   };
//
//   bool cropping = state.isCropping();                      // read, recorded for the tracking view
//   state.set(EditorState::isCroppingKey, true);             // silent when unchanged
//   state.modify(EditorState::masksKey, [](auto& m) { m.push_back(mask); });  // always notifies
//
// `set` runs the field's unchanged test and only then the mutation bracket
// (will-set, store, did-set). `modify` changes the field where it lies and then
// announces it: observers are always told, except for a child state that kept
// its identity (nothing in it was written), and a will-set observer sees the
// old value (kept aside only while one listens). Every announced write renews
// the state identity.
//
// The key `<name>Key` names the field for observers and for binding actions. A
// type with a comma needs an alias (`using Curves = std::map<A, B>;`). Never
// touch the `<name>Storage_` member directly: it bypasses observation.
//
// A computed value with a setter gets a key of its own: a struct with `Value`,
// `key` (a static ObservationKey), `static const Value& read(const S&)` (or a
// value) and `static void assign(S&, Value)` that writes its underlying field
// with `modify`.

#include "Platform/Architecture/ObservationKey.h"
#include "Platform/Architecture/ObservationRegistrar.h"
#include "Platform/Architecture/Unchanged.h"

#include <optional>
#include <type_traits>
#include <utility>

namespace tw {

template <class T>
struct TrackedStorage {
    T value;
    friend bool operator==(const TrackedStorage&, const TrackedStorage&) = default;
};

namespace detail {

template <class Key, class State>
void assignTracked(State& state, typename Key::Value value) {
    auto& stored = Key::storage(state);
    if (Key::unchanged(stored, value)) {
        stored = std::move(value);
        return;
    }
    state.observationRegistrar().withMutation(Key::key, [&] { stored = std::move(value); });
}

template <class Key, class State, class Change>
decltype(auto) modifyTracked(State& state, Change&& change) {
    auto& stored = Key::storage(state);
    using Value = typename Key::Value;
    auto& registrar = state.observationRegistrar();
    // The old value is set aside only for a will-set observer of the field,
    // the one party that reads it: a field may hold a whole library's list or
    // a child state holding one, and copying it for every action that passes
    // through it costs more than the action itself.
    std::optional<Value> old;
    if (registrar.hasWillSetObserver(Key::key)) old.emplace(stored);
    // A child state renews its identity with each announced write of its own,
    // so its identity before and after tells whether it changed.
    [[maybe_unused]] const auto before = [&] {
        if constexpr (ObservableStateType<Value>) return stored.observationRegistrar().identity();
        else return 0;
    }();
    auto finish = [&] {
        if constexpr (ObservableStateType<Value>) {
            if (stored.observationRegistrar().identity() == before) return;
        }
        if (!old) {
            registrar.withMutation(Key::key, [] {});
            return;
        }
        // The field still holds the change; put the old value back so will-set sees it.
        using std::swap;
        swap(*old, stored);
        registrar.withMutation(Key::key, [&] { stored = std::move(*old); });
    };
    if constexpr (std::is_void_v<std::invoke_result_t<Change, Value&>>) {
        std::forward<Change>(change)(stored);
        finish();
    } else {
        decltype(auto) result = std::forward<Change>(change)(stored);
        finish();
        return result;
    }
}

} // namespace detail

} // namespace tw

#define TW_TRACKED_BY(Unchanged, Type, name, ...)                                                        \
    struct TwField_##name {                                                                               \
        using Value = Type;                                                                               \
        static constexpr ::tw::ObservationKey key{#name};                                                 \
        template <class S>                                                                                \
        static auto& storage(S& s) { return s.name##Storage_.value; }                                     \
        static bool unchanged(const Value& a, const Value& b) { return Unchanged{}(a, b); }               \
        template <class S>                                                                                \
        static const Value& read(const S& s) { return s.name(); }                                         \
        template <class S>                                                                                \
        static void assign(S& s, Value v) { ::tw::detail::assignTracked<TwField_##name>(s, std::move(v)); } \
        template <class S, class F>                                                                       \
        static decltype(auto) modify(S& s, F&& f) {                                                       \
            return ::tw::detail::modifyTracked<TwField_##name>(s, std::forward<F>(f));                    \
        }                                                                                                 \
    };                                                                                                    \
    static constexpr TwField_##name name##Key{};                                                          \
    const Type& name() const {                                                                            \
        observationRegistrar().access(TwField_##name::key);                                               \
        return name##Storage_.value;                                                                      \
    }                                                                                                     \
    ::tw::TrackedStorage<Type> name##Storage_{__VA_ARGS__}

#define TW_TRACKED(Type, name, ...) TW_TRACKED_BY(::tw::DefaultUnchanged, Type, name, __VA_ARGS__)

#define TW_OBSERVABLE_STATE()                                                                               \
    template <class Key>                                                                                  \
    void set(Key, typename Key::Value value) {                                                            \
        Key::assign(*this, std::move(value));                                                             \
    }                                                                                                     \
    template <class Key, class F>                                                                         \
    decltype(auto) modify(Key, F&& change) {                                                              \
        return Key::modify(*this, std::forward<F>(change));                                               \
    }                                                                                                     \
    const ::tw::ObservationRegistrar& observationRegistrar() const { return twObservationRegistrar_; }     \
    ::tw::ObservationRegistrar& observationRegistrar() { return twObservationRegistrar_; }                 \
    const ::tw::UUID& stateIdentity() const { return twObservationRegistrar_.identity(); }                \
    void renewStateIdentity() { twObservationRegistrar_.renewIdentity(); }                                \
    ::tw::ObservationRegistrar twObservationRegistrar_
