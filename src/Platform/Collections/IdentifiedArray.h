#pragma once

// An ordered collection of elements with unique ids: positional order like a
// vector, O(1) lookup by id like a map. Feature states keep their rows in one,
// and the for-each reducer routes a row's actions to it by id.
//
//   struct Row { tw::UUID id; std::string title; };
//   tw::IdentifiedArray<Row> rows;
//   rows.append(Row{id, "first"});
//   if (Row* row = rows.find(id)) row->title = "renamed";
//   rows.remove(id);
//
// The id of an element must not change while it is inside the array; replace
// the element through `replace` instead. The id is read through `IdOf`, the
// element's `id` member by default.

#include <algorithm>
#include <cstddef>
#include <functional>
#include <optional>
#include <stdexcept>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tw {

struct IdMember {
    template <class Element>
    const auto& operator()(const Element& element) const { return element.id; }
};

template <class Element, class IdOf = IdMember>
class IdentifiedArray {
public:
    using ID = std::decay_t<std::invoke_result_t<IdOf, const Element&>>;
    using value_type = Element;
    using const_iterator = typename std::vector<Element>::const_iterator;
    using iterator = typename std::vector<Element>::iterator;

    IdentifiedArray() = default;
    // Later duplicates of an id are dropped, so the array always holds unique ids.
    IdentifiedArray(std::initializer_list<Element> elements) {
        for (const auto& e : elements) append(e);
    }
    explicit IdentifiedArray(std::vector<Element> elements) {
        for (auto& e : elements) append(std::move(e));
    }

    std::size_t size() const { return elements_.size(); }
    bool empty() const { return elements_.empty(); }
    const std::vector<Element>& elements() const { return elements_; }
    std::vector<ID> ids() const {
        std::vector<ID> out;
        out.reserve(elements_.size());
        for (const auto& e : elements_) out.push_back(idOf(e));
        return out;
    }

    const_iterator begin() const { return elements_.begin(); }
    const_iterator end() const { return elements_.end(); }
    // Mutable iteration is for changing members other than the id.
    iterator begin() { return elements_.begin(); }
    iterator end() { return elements_.end(); }

    const Element& atIndex(std::size_t index) const { return elements_.at(index); }
    Element& atIndex(std::size_t index) { return elements_.at(index); }
    const Element& front() const { return elements_.front(); }
    const Element& back() const { return elements_.back(); }

    bool contains(const ID& id) const { return index_.contains(id); }
    std::optional<std::size_t> indexOf(const ID& id) const {
        auto it = index_.find(id);
        if (it == index_.end()) return std::nullopt;
        return it->second;
    }
    const Element* find(const ID& id) const {
        auto it = index_.find(id);
        return it == index_.end() ? nullptr : &elements_[it->second];
    }
    Element* find(const ID& id) {
        auto it = index_.find(id);
        return it == index_.end() ? nullptr : &elements_[it->second];
    }
    // Subscript by id; an unknown id is a programming error and throws.
    const Element& operator[](const ID& id) const { return *checked(find(id)); }
    Element& operator[](const ID& id) { return *checked(find(id)); }

    // Appends when the id is new; returns false (and changes nothing) otherwise.
    bool append(Element element) { return insert(std::move(element), elements_.size()); }

    // Inserts at `position` (clamped to the end) when the id is new.
    bool insert(Element element, std::size_t position) {
        const ID id = idOf(element);
        if (index_.contains(id)) return false;
        position = std::min(position, elements_.size());
        elements_.insert(elements_.begin() + static_cast<std::ptrdiff_t>(position), std::move(element));
        reindexFrom(position);
        return true;
    }

    // Replaces the element with the same id in place, or appends it when the id is new.
    void updateOrAppend(Element element) {
        if (Element* existing = find(idOf(element))) *existing = std::move(element);
        else append(std::move(element));
    }

    // Replaces the element at the position of `id`; the new element may carry another
    // (unused) id. Returns false when `id` is unknown or the new id is taken by another element.
    bool replace(const ID& id, Element element) {
        auto position = indexOf(id);
        if (!position) return false;
        const ID newId = idOf(element);
        if (!(newId == id) && index_.contains(newId)) return false;
        index_.erase(id);
        elements_[*position] = std::move(element);
        index_.emplace(newId, *position);
        return true;
    }

    std::optional<Element> remove(const ID& id) {
        auto position = indexOf(id);
        if (!position) return std::nullopt;
        return removeAt(*position);
    }

    Element removeAt(std::size_t position) {
        Element removed = std::move(elements_.at(position));
        index_.erase(idOf(removed));
        elements_.erase(elements_.begin() + static_cast<std::ptrdiff_t>(position));
        reindexFrom(position);
        return removed;
    }

    template <class Predicate>
    std::size_t removeAll(Predicate predicate) {
        const auto before = elements_.size();
        std::erase_if(elements_, predicate);
        rebuildIndex();
        return before - elements_.size();
    }

    // Moves the element at `from` so that it ends up at position `to`.
    void move(std::size_t from, std::size_t to) {
        if (from >= elements_.size() || to >= elements_.size() || from == to) return;
        auto first = elements_.begin();
        if (from < to) std::rotate(first + from, first + from + 1, first + to + 1);
        else std::rotate(first + to, first + from, first + from + 1);
        reindexFrom(std::min(from, to));
    }

    void clear() {
        elements_.clear();
        index_.clear();
    }

    friend bool operator==(const IdentifiedArray& a, const IdentifiedArray& b) { return a.elements_ == b.elements_; }

private:
    static ID idOf(const Element& element) { return IdOf{}(element); }

    template <class P>
    static P checked(P p) {
        if (!p) throw std::out_of_range("IdentifiedArray: no element with this id");
        return p;
    }

    void reindexFrom(std::size_t position) {
        for (std::size_t i = position; i < elements_.size(); ++i) index_[idOf(elements_[i])] = i;
    }
    void rebuildIndex() {
        index_.clear();
        reindexFrom(0);
    }

    std::vector<Element> elements_;
    std::unordered_map<ID, std::size_t> index_;
};

} // namespace tw
