#pragma once

#include "Video/Trim/TrimRange.h"

#include <optional>

namespace tw {

// Two optional trims differ when exactly one is set, or when their starts or
// their ends are different instants. Two absent trims do not differ.
inline bool optionalTrimRangesDiffer(const std::optional<TrimRange>& a, const std::optional<TrimRange>& b) {
    if (a.has_value() != b.has_value()) return true;
    return a && !(*a == *b);
}

struct TrimRangeUnchanged {
    bool operator()(const std::optional<TrimRange>& a, const std::optional<TrimRange>& b) const {
        return !optionalTrimRangesDiffer(a, b);
    }
};

} // namespace tw
