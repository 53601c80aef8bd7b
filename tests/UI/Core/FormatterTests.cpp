/*
 * Tables of inputs and exact results for durations, byte counts, decimal rounding and
 * bounds-checked indexing. The rows concentrate on unit boundaries, negative values, and infinite
 * or oversized input, where a small change in rounding order shows first.
 */
#include "UI/Core/DecimalRounding.h"
#include "UI/Core/Formatters.h"
#include "UI/Core/SafeIndex.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace tw {
namespace {

TEST(FormattedDurationTest, Cases) {
    // Seconds are rounded up before being split: 59.2 becomes 60 and shows as 01:00, and 3599.5
    // becomes 3600, which brings in the hours field. Up also holds below zero, so -59.2 gives -59
    // and -0.5 gives 0. Values that are not finite or are far too large show as 00:00.
    const std::vector<std::pair<double, std::string>> cases{
        {0, "00:00"},
        {0.01, "00:01"},
        {59.2, "01:00"},
        {61, "01:01"},
        {3599, "59:59"},
        {3599.5, "01:00:00"},
        {3725, "01:02:05"},
        {360000, "100:00:00"},
        {-0.5, "00:00"},
        {-59.2, "00:-59"},
        {std::numeric_limits<double>::infinity(), "00:00"},
        {-std::numeric_limits<double>::infinity(), "00:00"},
        {std::nan(""), "00:00"},
        {1e300, "00:00"},
    };
    for (const auto& [seconds, text] : cases) EXPECT_EQ(formattedDuration(seconds), text) << seconds;
}

TEST(FormattedByteCountTest, Cases) {
    // The unit is chosen from the exact count, before rounding: 1048575 is one byte short of a
    // megabyte, so it stays in kB and rounds to 1024.0. B has no decimals, kB and MB have one, GB
    // and TB two. The largest count is about 2^63 / 2^40 = 8388608 TB.
    const std::vector<std::pair<std::int64_t, std::string>> cases{
        {0, "0 B"},
        {-5, "-5 B"},
        {1023, "1023 B"},
        {1024, "1.0 kB"},
        {1536, "1.5 kB"},
        {1048575, "1024.0 kB"},
        {1048576, "1.0 MB"},
        {1073741823, "1024.0 MB"},
        {1073741824, "1.00 GB"},
        {1099511627776, "1.00 TB"},
        {std::numeric_limits<std::int64_t>::max(), "8388608.00 TB"},
    };
    for (const auto& [bytes, text] : cases) EXPECT_EQ(formattedByteCount(bytes), text) << bytes;
}

TEST(DecimalRoundingTest, TruncationMovesTowardZero) {
    const std::vector<std::pair<double, std::int64_t>> cases{{2.9, 2}, {-2.9, -2}, {0, 0}, {-0.1, 0}, {7, 7}};
    for (const auto& [value, whole] : cases) {
        EXPECT_EQ(truncated(value), static_cast<double>(whole)) << value;
        EXPECT_EQ(truncatedIntValue(value), whole) << value;
    }
    // Casting an out-of-range double to an integer is undefined in C++, so such values must be
    // clamped to the nearest limit, and NaN must give 0.
    EXPECT_EQ(truncatedIntValue(1e30), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(truncatedIntValue(-1e30), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(truncatedIntValue(std::nan("")), 0);
}

TEST(DecimalRoundingTest, RoundsTheDecimalDigits) {
    struct Case {
        double value;
        int scale;
        RoundingMode mode;
        double expected;
    };
    // The modes up and down follow the number line, not the distance from zero: -2.11 goes up to
    // -2.1 and down to -2.2. Bankers sends exact ties to the even digit, so 2.5 gives 2 and 3.5
    // gives 4, while 2.51 is no tie. A negative scale rounds left of the point: -2 turns 1234.5
    // into 1200.
    const std::vector<Case> cases{
        {2.675, 2, RoundingMode::plain, 2.68}, // binary 2.67499... would give 2.67
        {-2.675, 2, RoundingMode::plain, -2.68},
        {2.5, 0, RoundingMode::bankers, 2},
        {3.5, 0, RoundingMode::bankers, 4},
        {2.51, 0, RoundingMode::bankers, 3},
        {2.11, 1, RoundingMode::up, 2.2},
        {-2.11, 1, RoundingMode::up, -2.1},
        {2.19, 1, RoundingMode::down, 2.1},
        {-2.11, 1, RoundingMode::down, -2.2},
        {9.99, 1, RoundingMode::plain, 10},
        {1234.5, -2, RoundingMode::plain, 1200},
        {1.25, 5, RoundingMode::plain, 1.25},
        {0.0001, 2, RoundingMode::up, 0.01},
    };
    for (const auto& c : cases) EXPECT_EQ(rounded(c.value, c.scale, c.mode), c.expected) << c.value << " at " << c.scale;
    EXPECT_TRUE(std::isinf(rounded(std::numeric_limits<double>::infinity(), 2, RoundingMode::plain)));
}

TEST(SafeIndexTest, InsideOnly) {
    const std::vector<int> values{10, 20, 30};
    // The result is a pointer, null outside the range, so callers must test it before reading.
    EXPECT_EQ(*elementAt(values, 0), 10);
    EXPECT_EQ(*elementAt(values, 2), 30);
    EXPECT_EQ(elementAt(values, -1), nullptr);
    EXPECT_EQ(elementAt(values, 3), nullptr);
    EXPECT_EQ(elementAt(std::vector<int>{}, 0), nullptr);
}

} // namespace
} // namespace tw
