#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace tw {

// Double to 64-bit integer by truncation, as every export figure is. Values a
// real source never gives (NaN, infinities, beyond the integer range) are
// clamped rather than left to undefined behaviour: NaN gives 0.
inline std::int64_t truncatedInt64(double value) {
    if (std::isnan(value)) return 0;
    constexpr double limit = 9.2e18; // just inside the int64 range
    if (value >= limit) return std::numeric_limits<std::int64_t>::max();
    if (value <= -limit) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(value);
}

} // namespace tw
