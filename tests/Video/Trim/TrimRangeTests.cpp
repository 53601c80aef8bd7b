/*
 * Pins the equality of trims and their JSON form. Writing is checked as exact text, reading
 * through a table whose rows hold either the expected range or the start of an error message. The
 * reader is lenient about missing, null and unknown keys and about unusable timescales, but strict
 * about types and integer widths. Since equality looks at instants, the read test compares
 * timescales on their own.
 */
#include "Video/Trim/TrimRange.h"

#include "Platform/Foundation/Json.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace tw {
namespace {

// Takes raw values and timescales, so a test controls the stored fields and not just the instant
// they describe.
TrimRange range(std::int64_t startValue, std::int32_t startScale, std::int64_t endValue, std::int32_t endScale) {
    return {MediaTime::make(startValue, startScale), MediaTime::make(endValue, endScale)};
}

TEST(TrimRange, EqualityComparesInstantsNotFields) {
    EXPECT_EQ(range(1, 2, 3, 1), range(300, 600, 1800, 600));
    // One tick of 1/600 s at the start is enough to differ; the next check changes only the end.
    EXPECT_NE(range(1, 2, 3, 1), range(301, 600, 1800, 600));
    EXPECT_NE(range(1, 2, 3, 1), range(1, 2, 4, 1));
    // Epochs separate timelines, so they take part.
    EXPECT_NE(range(0, 600, 600, 600), (TrimRange{MediaTime::make(0, 600, 1), MediaTime::make(600, 600)}));
}

// The dump is compared as text, which fixes both the key order and the digits. A detour through
// double would turn 9223372036854775807 into 9223372036854775808.
TEST(TrimRange, WritesAllFourKeysInOrder) {
    EXPECT_EQ(range(-5, 1, std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int32_t>::max())
                  .toJson()
                  .dump(),
              R"({"startValue":-5,"startTimescale":1,"endValue":9223372036854775807,"endTimescale":2147483647})");
}

struct ReadCase {
    const char* name;
    const char* json;
    // Either the range read or the start of the error message.
    std::optional<TrimRange> expected;
    // Read only when expected is empty, so rows that succeed leave it out.
    const char* error = "";
};

class TrimRangeRead : public testing::TestWithParam<ReadCase> {};

TEST_P(TrimRangeRead, ReadsOrFailsNamingTheKey) {
    const ReadCase& c = GetParam();
    const auto read = TrimRange::fromJson(Json::parse(c.json));
    if (c.expected) {
        // An ASSERT, because the checks after it dereference the result.
        ASSERT_TRUE(read.has_value()) << read.error().message;
        EXPECT_EQ(*read, *c.expected);
        // Equality alone would accept 7/1 read as 4200/600, so the timescales are compared
        // separately.
        EXPECT_EQ(read->start.timescale, c.expected->start.timescale);
        EXPECT_EQ(read->end.timescale, c.expected->end.timescale);
        EXPECT_TRUE(read->start.isNumeric() && read->end.isNumeric());
        // The row with an "epoch" key of 4 relies on this: the key must not reach the start time.
        EXPECT_EQ(read->start.epoch, 0);
    } else {
        ASSERT_FALSE(read.has_value());
        // Only the beginning is compared, which leaves the rest of the wording free to change.
        EXPECT_TRUE(read.error().message.starts_with(c.error)) << read.error().message;
    }
}

// A missing or null value reads as 0 and a missing or null timescale as 600, whereas a timescale
// that is present but zero or negative reads as 1: 7 over 0 becomes 7/1. 600.0 passes because it
// is integral; 1.5 does not. The range rows sit one past the limits: 2147483648 for 32 bits and
// 9223372036854775808 for 64.
INSTANTIATE_TEST_SUITE_P(
    Cases, TrimRangeRead,
    testing::Values(
        ReadCase{"NoKeys", "{}", range(0, 600, 0, 600)},
        ReadCase{"OnlyValues", R"({"startValue": 300, "endValue": 900})", range(300, 600, 900, 600)},
        ReadCase{"ZeroTimescaleReadsAsOne", R"({"startValue": 7, "startTimescale": 0, "endValue": 9,
                  "endTimescale": -600})",
                 range(7, 1, 9, 1)},
        ReadCase{"NullIsAbsent", R"({"startValue": null, "startTimescale": null, "endValue": 3,
                  "endTimescale": 30})",
                 range(0, 600, 3, 30)},
        ReadCase{"UnknownKeysIgnored", R"({"startValue": 1, "startTimescale": 2, "flags": 1, "epoch": 4,
                  "endValue": 3, "endTimescale": 2})",
                 range(1, 2, 3, 2)},
        ReadCase{"Extremes", R"({"startValue": -9223372036854775808, "startTimescale": 2147483647,
                  "endValue": 9223372036854775807, "endTimescale": 1})",
                 range(std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int32_t>::max(),
                       std::numeric_limits<std::int64_t>::max(), 1)},
        ReadCase{"IntegralFloat", R"({"startValue": 600.0})", range(600, 600, 0, 600)},
        ReadCase{"StringValue", R"({"startValue": "300"})", std::nullopt, "\"startValue\": expected a 64-bit"},
        ReadCase{"FractionalValue", R"({"endValue": 1.5})", std::nullopt, "\"endValue\": 1.5 does not fit"},
        ReadCase{"TimescaleBeyondInt32", R"({"endTimescale": 2147483648})", std::nullopt,
                 "\"endTimescale\": 2147483648 does not fit a 32-bit"},
        ReadCase{"ValueBeyondInt64", R"({"startValue": 9223372036854775808})", std::nullopt,
                 "\"startValue\": 9223372036854775808 does not fit"},
        ReadCase{"BoolTimescale", R"({"startTimescale": true})", std::nullopt, "\"startTimescale\": expected"},
        ReadCase{"NotAnObject", R"([1, 600, 2, 600])", std::nullopt, "expected an object"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

} // namespace
} // namespace tw
