#pragma once

// A navigation stack: elements in push order, each with an id the stack gives
// it. Ids count up per stack and are never reused, so they are deterministic in
// tests and a popped element's id never comes back.

#include "Platform/Collections/IdentifiedArray.h"

#include <compare>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace tw {

struct StackElementID {
    std::int64_t value = 0;
    friend auto operator<=>(const StackElementID&, const StackElementID&) = default;
};

} // namespace tw

template <>
struct std::hash<tw::StackElementID> {
    std::size_t operator()(const tw::StackElementID& id) const noexcept { return std::hash<std::int64_t>{}(id.value); }
};

namespace tw {

template <class Element>
class StackState {
public:
    struct Entry {
        StackElementID id;
        Element element;
        friend bool operator==(const Entry&, const Entry&) = default;
    };

    StackState() = default;

    StackElementID push(Element element) {
        const StackElementID id{nextId_++};
        entries_.append(Entry{id, std::move(element)});
        return id;
    }
    // Removes `id` and every element above it.
    void popFrom(StackElementID id) {
        auto position = entries_.indexOf(id);
        if (!position) return;
        while (entries_.size() > *position) entries_.removeAt(entries_.size() - 1);
    }
    void popLast() {
        if (!entries_.empty()) entries_.removeAt(entries_.size() - 1);
    }
    void removeAll() { entries_.clear(); }

    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }
    std::vector<StackElementID> ids() const { return entries_.ids(); }
    const Element* find(StackElementID id) const {
        const Entry* e = entries_.find(id);
        return e ? &e->element : nullptr;
    }
    Element* find(StackElementID id) {
        Entry* e = entries_.find(id);
        return e ? &e->element : nullptr;
    }
    const Element& back() const { return entries_.back().element; }

    friend bool operator==(const StackState&, const StackState&) = default;

private:
    IdentifiedArray<Entry> entries_;
    std::int64_t nextId_ = 0;
};

} // namespace tw
