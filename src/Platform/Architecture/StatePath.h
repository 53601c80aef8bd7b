#pragma once

// How a child reducer reaches its slot in the parent state: a plain member
// (`&State::child`) or a tracked field's key (`State::childKey`). Through a key,
// the child's changes are in-place modifications of the parent's field.

#include <type_traits>
#include <utility>

namespace tw::detail {

template <class Parent, class Slot>
struct MemberSlot {
    using Value = Slot;
    Slot Parent::*member;
    const Slot& get(const Parent& p) const { return p.*member; }
    template <class F>
    decltype(auto) modify(Parent& p, F&& f) const { return std::forward<F>(f)(p.*member); }
};

template <class Key>
struct KeySlot {
    using Value = typename Key::Value;
    template <class Parent>
    const Value& get(const Parent& p) const { return Key::storage(p); }
    template <class Parent, class F>
    decltype(auto) modify(Parent& p, F&& f) const { return Key::modify(p, std::forward<F>(f)); }
};

template <class Parent, class Slot>
MemberSlot<Parent, Slot> slot(Slot Parent::*member) { return {member}; }

template <class Key>
    requires(!std::is_member_object_pointer_v<Key>)
KeySlot<Key> slot(Key) { return {}; }

} // namespace tw::detail
