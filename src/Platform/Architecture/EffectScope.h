#pragma once

// Where an effect runs inside a store: the path of child slots (an optional
// child, a row of a list, a stack element, a presented child) between the root
// feature and the feature that returned it. Cancellation ids are resolved within
// that path, so two rows (or two stores) never cancel each other's effects, and
// a child slot that goes away cancels everything under its path.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

namespace tw {

// One step of a scope path: the parent's case for the slot and, for a slot among
// many, the child's id.
class ScopeSegment {
public:
    template <class Case>
    static ScopeSegment of() {
        return ScopeSegment(typeid(Case), typeid(void), 0, nullptr, nullptr);
    }

    template <class Case, class ID>
    static ScopeSegment of(const ID& id) {
        auto stored = std::make_shared<const ID>(id);
        return ScopeSegment(typeid(Case), typeid(ID), std::hash<ID>{}(id), std::move(stored),
                            [](const void* a, const void* b) {
                                return *static_cast<const ID*>(a) == *static_cast<const ID*>(b);
                            });
    }

    friend bool operator==(const ScopeSegment& a, const ScopeSegment& b) {
        if (a.slot_ != b.slot_ || a.idType_ != b.idType_ || a.hash_ != b.hash_) return false;
        if (!a.id_ || !b.id_) return a.id_ == b.id_;
        return a.equal_(a.id_.get(), b.id_.get());
    }

private:
    using Equal = bool (*)(const void*, const void*);
    ScopeSegment(std::type_index slot, std::type_index idType, std::size_t hash, std::shared_ptr<const void> id,
                 Equal equal)
        : slot_(slot), idType_(idType), hash_(hash), id_(std::move(id)), equal_(equal) {}

    std::type_index slot_;
    std::type_index idType_;
    std::size_t hash_;
    std::shared_ptr<const void> id_;
    Equal equal_;
};

using ScopePath = std::vector<ScopeSegment>;

inline bool hasPrefix(const ScopePath& path, const ScopePath& prefix) {
    if (prefix.size() > path.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (!(path[i] == prefix[i])) return false;
    return true;
}

// A feature's cancellation id: a value of its `CancelID` enum.
class CancelKey {
public:
    template <class E>
        requires std::is_enum_v<E>
    explicit CancelKey(E id) : type_(typeid(E)), value_(static_cast<std::int64_t>(id)) {}

    friend bool operator==(const CancelKey&, const CancelKey&) = default;

private:
    std::type_index type_;
    std::int64_t value_;
};

// A cancellation id resolved within the scope path of the effect that named it.
struct ScopedCancelKey {
    ScopePath scope;
    CancelKey key;
    friend bool operator==(const ScopedCancelKey&, const ScopedCancelKey&) = default;
};

} // namespace tw
