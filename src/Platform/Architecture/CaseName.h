#pragma once

// The name of an action case, for failure messages and the table of cases: the
// case type's own `caseName` when it has one, else its unqualified type name.

#include <string_view>

namespace tw {

namespace detail {

template <class T>
constexpr std::string_view rawTypeName() {
    std::string_view pretty = __PRETTY_FUNCTION__;
    const auto start = pretty.find("T = ") + 4;
    const auto stop = pretty.find_first_of(";]", start);
    return pretty.substr(start, stop - start);
}

constexpr std::string_view unqualified(std::string_view name) {
    const auto templateStart = name.find('<');
    const auto head = name.substr(0, templateStart);
    const auto lastColon = head.rfind("::");
    return lastColon == std::string_view::npos ? name : name.substr(lastColon + 2);
}

} // namespace detail

template <class T>
constexpr std::string_view caseName() {
    if constexpr (requires { { T::caseName } -> std::convertible_to<std::string_view>; })
        return T::caseName;
    else
        return detail::unqualified(detail::rawTypeName<T>());
}

} // namespace tw
