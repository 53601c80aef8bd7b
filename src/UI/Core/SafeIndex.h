#pragma once

#include <cstddef>
#include <span>

namespace tw {

// The element at index, or null when the index is outside the elements
// (negative indices included).
template <class T>
const T* elementAt(std::span<const T> elements, std::ptrdiff_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= elements.size()) return nullptr;
    return &elements[static_cast<std::size_t>(index)];
}

template <class Container>
auto elementAt(const Container& elements, std::ptrdiff_t index) {
    return elementAt(std::span<const typename Container::value_type>(elements), index);
}

} // namespace tw
