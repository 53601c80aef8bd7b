/*
 * Rounds doubles on their decimal text instead of in binary arithmetic. The value is split into a
 * digit string and a fraction length, the digits past the wanted scale are cut off, the mode
 * decides whether to add one to the rest, and the result is parsed back.
 */
#include "UI/Core/DecimalRounding.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace tw {

namespace {

struct Digits {
    bool negative = false;
    std::string digits; // no leading zeros needed; value = digits * 10^-fractionDigits
    int fractionDigits = 0;
};

Digits decimalDigits(double value) {
    // Large enough for any finite double in fixed notation, which takes under 330 characters at
    // either extreme.
    char buffer[512];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    Digits out;
    for (const char* p = buffer; p != result.ptr; ++p) {
        if (*p == '-') out.negative = true;
        else if (*p == '.') out.fractionDigits = static_cast<int>(result.ptr - p - 1);
        else out.digits += *p;
    }
    return out;
}

// Decides whether the magnitude of the kept digits grows by one. The caller must drop at least one
// digit, since dropped[0] is read.
bool roundsAway(const Digits& d, std::size_t keep, RoundingMode mode) {
    const std::string dropped = d.digits.substr(keep);
    const bool anyDropped = dropped.find_first_not_of('0') != std::string::npos;
    if (!anyDropped) return false;
    const int first = dropped[0] - '0';
    const bool exactlyHalf = first == 5 && dropped.find_first_not_of('0', 1) == std::string::npos;
    switch (mode) {
    case RoundingMode::plain: return first >= 5;
    case RoundingMode::down: return d.negative;
    case RoundingMode::up: return !d.negative;
    case RoundingMode::bankers: {
        if (!exactlyHalf) return first >= 5;
        // With nothing kept the digit before the cut counts as 0, which is even, so 50 at scale -2
        // gives 0.
        const int last = keep == 0 ? 0 : d.digits[keep - 1] - '0';
        return last % 2 == 1;
    }
    }
    return false;
}

} // namespace

double rounded(double value, int scale, RoundingMode mode) {
    if (!std::isfinite(value)) return value;
    Digits d = decimalDigits(value);
    const int dropCount = d.fractionDigits - scale;
    // Nothing to cut, so the value comes back untouched, without a trip through text.
    if (dropCount <= 0) return value;
    // Pad on the left so a negative scale can drop whole-number digits too.
    if (static_cast<std::size_t>(dropCount) > d.digits.size())
        d.digits.insert(0, static_cast<std::size_t>(dropCount) - d.digits.size(), '0');
    const std::size_t keep = d.digits.size() - static_cast<std::size_t>(dropCount);
    // The extra zero takes a carry out of the top digit: 9.99 at scale 1 goes from "099" to "100",
    // read as 100e-1.
    std::string kept = "0" + d.digits.substr(0, keep);
    if (roundsAway(d, keep, mode)) {
        for (std::size_t i = kept.size(); i-- > 0;) {
            if (kept[i] == '9') {
                kept[i] = '0';
            } else {
                ++kept[i];
                break;
            }
        }
    }
    const std::string text = (d.negative ? "-" : "") + kept + "e" + std::to_string(-scale);
    double result = 0;
    std::from_chars(text.data(), text.data() + text.size(), result);
    // Turns negative zero into plain zero, as when -0.4 rounds to 0.
    return result == 0 ? 0.0 : result;
}

double truncated(double value) { return std::trunc(value); }

std::int64_t truncatedIntValue(double value) {
    if (std::isnan(value)) return 0;
    const double whole = std::trunc(value);
    // 2^63 is the first double too large for the type, and casting it would be undefined. -2^63
    // itself fits, hence the strict comparison below.
    if (whole >= 9223372036854775808.0) return std::numeric_limits<std::int64_t>::max();
    if (whole < -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(whole);
}

} // namespace tw
