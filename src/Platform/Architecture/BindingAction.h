#pragma once

// A binding: the key of one field (or computed value) of a state plus the new
// value for it. It is its own case of the feature's action ("binding"), so a
// screen makes an action straight from it:
//
//   store.send(Action{tw::BindingAction<State>::set(State::intensityKey, 0.5)});
//
// The binding reducer writes the value through the key before the feature's own
// reducer sees the action; the feature then matches on the key:
//
//   if (auto* b = tw::extract<tw::BindingAction<State>>(action); b && b->is(State::intensityKey)) ...

#include "Platform/Architecture/ObservationKey.h"

#include <memory>
#include <string_view>
#include <utility>

namespace tw {

template <class State>
class BindingAction {
public:
    static constexpr std::string_view caseName = "binding";

    template <class Key>
    static BindingAction set(Key, typename Key::Value value) {
        using Value = typename Key::Value;
        return BindingAction(&Key::key, std::make_shared<const Value>(std::move(value)),
                             [](State& state, const void* v) { Key::assign(state, *static_cast<const Value*>(v)); });
    }

    template <class Key>
    bool is(Key) const { return key_ == &Key::key; }

    // The bound value when this binding is for `Key`.
    template <class Key>
    const typename Key::Value* value(Key) const {
        return is(Key{}) ? static_cast<const typename Key::Value*>(value_.get()) : nullptr;
    }

    const ObservationKey& key() const { return *key_; }
    void apply(State& state) const { apply_(state, value_.get()); }

private:
    using Apply = void (*)(State&, const void*);
    BindingAction(const ObservationKey* key, std::shared_ptr<const void> value, Apply apply)
        : key_(key), value_(std::move(value)), apply_(apply) {}

    const ObservationKey* key_;
    std::shared_ptr<const void> value_;
    Apply apply_;
};

} // namespace tw
