/*
 * Turns durations and byte counts into short display text, with a bounded printf helper shared by
 * both.
 */
#include "UI/Core/Formatters.h"

#include <cmath>
#include <cstdio>

namespace tw {

namespace {

template <class... Args>
std::string format(const char* pattern, Args... args) {
    char buffer[64];
    const int n = std::snprintf(buffer, sizeof buffer, pattern, args...);
    // snprintf returns the length it wanted, which can exceed the buffer, so it is clamped to what
    // was written.
    return n < 0 ? std::string() : std::string(buffer, static_cast<std::size_t>(std::min<int>(n, sizeof buffer - 1)));
}

} // namespace

std::string formattedDuration(double seconds) {
    if (!std::isfinite(seconds)) return "00:00";
    // Rounding up comes before the split into fields, so 59.2 gives "01:00" and not "00:60".
    const double whole = std::ceil(seconds);
    // 2^63 is exact in a double; anything at or beyond it cannot be converted.
    if (whole >= 9223372036854775808.0 || whole < -9223372036854775808.0) return "00:00";
    const auto s = static_cast<long long>(whole);
    const long long minutes = (s % 3600) / 60;
    const long long rest = s % 60;
    // 3599 gives "59:59" and 3600 gives "01:00:00". Negative counts also end here: -65 gives
    // "-1:-5".
    if (s < 3600) return format("%02lld:%02lld", minutes, rest);
    return format("%02lld:%02lld:%02lld", s / 3600, minutes, rest);
}

std::string formattedByteCount(std::int64_t bytes) {
    constexpr double kilo = 1024.0;
    const auto n = static_cast<double>(bytes);
    // Negative counts take this branch whatever their size, so -2048 gives "-2048 B".
    if (bytes < 1024) return std::to_string(bytes) + " B";
    if (bytes < (std::int64_t{1} << 20)) return format("%.1f kB", n / kilo);
    if (bytes < (std::int64_t{1} << 30)) return format("%.1f MB", n / (kilo * kilo));
    if (bytes < (std::int64_t{1} << 40)) return format("%.2f GB", n / (kilo * kilo * kilo));
    return format("%.2f TB", n / (kilo * kilo * kilo * kilo));
}

} // namespace tw
