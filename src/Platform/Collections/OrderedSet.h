#pragma once

// A set that remembers insertion order: unique members, O(1) membership, and
// iteration in the order the members were added.
//
//   tw::OrderedSet<std::string> tags{"warm", "film"};
//   tags.append("warm");          // false: already a member
//   tags.insert("cool", 0);       // {"cool", "warm", "film"}

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tw {

template <class T, class Hash = std::hash<T>>
class OrderedSet {
public:
    using value_type = T;
    using const_iterator = typename std::vector<T>::const_iterator;

    OrderedSet() = default;
    OrderedSet(std::initializer_list<T> members) {
        for (const auto& m : members) append(m);
    }

    std::size_t size() const { return members_.size(); }
    bool empty() const { return members_.empty(); }
    const std::vector<T>& elements() const { return members_; }
    const_iterator begin() const { return members_.begin(); }
    const_iterator end() const { return members_.end(); }
    const T& operator[](std::size_t index) const { return members_.at(index); }

    bool contains(const T& member) const { return index_.contains(member); }
    std::optional<std::size_t> indexOf(const T& member) const {
        auto it = index_.find(member);
        if (it == index_.end()) return std::nullopt;
        return it->second;
    }

    bool append(T member) { return insert(std::move(member), members_.size()); }

    bool insert(T member, std::size_t position) {
        if (index_.contains(member)) return false;
        position = std::min(position, members_.size());
        members_.insert(members_.begin() + static_cast<std::ptrdiff_t>(position), std::move(member));
        reindexFrom(position);
        return true;
    }

    bool remove(const T& member) {
        auto position = indexOf(member);
        if (!position) return false;
        index_.erase(member);
        members_.erase(members_.begin() + static_cast<std::ptrdiff_t>(*position));
        reindexFrom(*position);
        return true;
    }

    void clear() {
        members_.clear();
        index_.clear();
    }

    friend bool operator==(const OrderedSet& a, const OrderedSet& b) { return a.members_ == b.members_; }

private:
    void reindexFrom(std::size_t position) {
        for (std::size_t i = position; i < members_.size(); ++i) index_[members_[i]] = i;
    }

    std::vector<T> members_;
    std::unordered_map<T, std::size_t, Hash> index_;
};

} // namespace tw
