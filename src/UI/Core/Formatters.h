#pragma once

#include <cstdint>
#include <string>

namespace tw {

// Seconds as "mm:ss", or "hh:mm:ss" from an hour on (hours not limited), after
// rounding up to a whole second. Values that are not finite, or whose second
// count does not fit 64 bits, give "00:00". Negative values keep their sign in
// each field, as truncating division gives it.
std::string formattedDuration(double seconds);

// Byte counts in steps of 1024: "1023 B", "1.5 kB", "1.0 MB", "1.00 GB", "1.00 TB".
std::string formattedByteCount(std::int64_t bytes);

} // namespace tw
