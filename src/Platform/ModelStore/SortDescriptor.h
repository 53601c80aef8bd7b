#pragma once

#include <string>

namespace tw {

enum class SortOrder { ascending, descending };

// Absent values sort before present ones in ascending order. Records equal
// under every sort key come in insertion order, so listings are stable.
struct SortDescriptor {
    std::string attribute;
    SortOrder order = SortOrder::ascending;
};

} // namespace tw
