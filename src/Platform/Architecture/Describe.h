#pragma once

#include <sstream>
#include <string>
#include <string_view>

namespace tw {

// A value as text for failure messages: its `operator<<` when it has one.
template <class T>
std::string describe(const T& value, std::string_view fallback = "(a value without operator<<)") {
    if constexpr (requires(std::ostream& os) { os << value; }) {
        std::ostringstream out;
        out << value;
        return out.str();
    } else {
        return std::string(fallback);
    }
}

} // namespace tw
