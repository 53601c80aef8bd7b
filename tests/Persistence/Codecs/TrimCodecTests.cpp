/*
 * Checks TrimCodec in both directions: the exact JSON text it writes, and what it accepts or
 * refuses when reading. Each direction answers in two layers, an outer result that tells whether
 * the call worked and an inner optional that tells whether there is a trim at all, so the tests
 * check the outer layer before they touch the inner one. Encoding is held to one literal document
 * and then to round trips, while decoding of hand-written documents runs through a table of named
 * cases.
 */
#include "Persistence/Codecs/TrimCodec.h"

#include "CodecTestBytes.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace tw {
namespace {

using test::bytesOf;
using test::textOf;

TrimRange range(std::int64_t startValue, std::int32_t startScale, std::int64_t endValue, std::int32_t endScale) {
    return {MediaTime::make(startValue, startScale), MediaTime::make(endValue, endScale)};
}

// The text is compared whole, so key order, the two-space indent and the missing final newline all
// belong to the stored format. 300/600 is written as given and not reduced to 1/2.
TEST(TrimCodec, GoldenDocument) {
    const auto bytes = TrimCodec{}.encode(range(300, 600, 900, 600));
    ASSERT_TRUE(bytes.has_value());
    ASSERT_TRUE(bytes->has_value());
    EXPECT_EQ(textOf(**bytes), R"({
  "version": 1,
  "trim": {
    "startValue": 300,
    "startTimescale": 600,
    "endValue": 900,
    "endTimescale": 600
  }
})");
}

// Having no trim is a success both ways, not an error: nullopt encodes to no bytes at all rather
// than to a document that says so.
TEST(TrimCodec, NoTrimIsNoBytesAndBack) {
    const TrimCodec codec;
    const auto bytes = codec.encode(std::nullopt);
    ASSERT_TRUE(bytes.has_value());
    EXPECT_FALSE(bytes->has_value());
    const auto trim = codec.decode(std::nullopt);
    ASSERT_TRUE(trim.has_value());
    EXPECT_FALSE(trim->has_value());
}

TEST(TrimCodec, RoundTripsKeepValueAndTimescale) {
    constexpr auto kMin64 = std::numeric_limits<std::int64_t>::min();
    constexpr auto kMax64 = std::numeric_limits<std::int64_t>::max();
    constexpr auto kMax32 = std::numeric_limits<std::int32_t>::max();
    const TrimCodec codec;
    // The ranges cover a start equal to its end, a negative start, differing timescales, the
    // integer limits and an end before its start, so the codec may neither reorder nor clamp. The
    // 64-bit limits would also lose digits if a value passed through a double.
    for (const TrimRange& trim : {range(0, 600, 0, 600), range(1, 1, 2, 1), range(-300, 600, 90000, 90000),
                                  range(kMin64, kMax32, kMax64, kMax32), range(kMax64, 1, kMin64, 1)}) {
        const auto bytes = codec.encode(trim);
        ASSERT_TRUE(bytes.has_value() && bytes->has_value());
        const auto back = codec.decode(*bytes);
        ASSERT_TRUE(back.has_value()) << back.error().message;
        ASSERT_TRUE(back->has_value());
        EXPECT_EQ(**back, trim);
        // Comparing the stored pairs field by field keeps this check independent of how TrimRange
        // defines equality: 300/600 and 1/2 are the same instant but different pairs.
        EXPECT_EQ((*back)->start.value, trim.start.value);
        EXPECT_EQ((*back)->start.timescale, trim.start.timescale);
        EXPECT_EQ((*back)->end.value, trim.end.value);
        EXPECT_EQ((*back)->end.timescale, trim.end.timescale);
    }
}

struct TrimDecodeCase {
    const char* name;
    const char* text;
    std::optional<TrimRange> expected; // none: the document fails
    // Compared as a prefix, so the rest of the message may change freely.
    const char* error = "";
};

class TrimCodecDecode : public testing::TestWithParam<TrimDecodeCase> {};

TEST_P(TrimCodecDecode, LenientWhereOptionalStrictElsewhere) {
    const TrimDecodeCase& c = GetParam();
    const auto read = TrimCodec{}.decode(bytesOf(c.text));
    if (c.expected) {
        ASSERT_TRUE(read.has_value()) << read.error().message;
        ASSERT_TRUE(read->has_value());
        EXPECT_EQ(**read, *c.expected);
    } else {
        ASSERT_FALSE(read.has_value());
        EXPECT_TRUE(read.error().message.starts_with(c.error)) << read.error().message;
    }
}

// An absent value reads as 0 and an absent timescale as 600, while a timescale of 0 gives the same
// time as 1: startValue 4 with startTimescale 0 is expected as 4/1, and its absent end as 0/600.
// The version must be present and whole, yet 2 passes because its value is not compared. Errors
// inside the trim lead with the path to the key. -2147483649 is one below the 32-bit minimum. Each
// case's name becomes part of the test name, so it must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, TrimCodecDecode,
    testing::Values(
        TrimDecodeCase{"VersionNeverCompared", R"({"version": 2, "trim": {"startValue": 1, "endValue": 2}})",
                   range(1, 600, 2, 600)},
        TrimDecodeCase{"UnknownKeysIgnored", R"({"trim": {"endValue": 5, "note": "x"}, "version": 1, "extra": [1]})",
                   range(0, 600, 5, 600)},
        TrimDecodeCase{"EmptyTrimObject", R"({"version": 1, "trim": {}})", range(0, 600, 0, 600)},
        TrimDecodeCase{"TimescaleZero", R"({"version": 1, "trim": {"startValue": 4, "startTimescale": 0}})",
                   range(4, 1, 0, 600)},
        TrimDecodeCase{"MissingVersion", R"({"trim": {}})", std::nullopt, "missing key \"version\""},
        TrimDecodeCase{"FractionalVersion", R"({"version": 1.5, "trim": {}})", std::nullopt, "\"version\": 1.5"},
        TrimDecodeCase{"StringVersion", R"({"version": "1", "trim": {}})", std::nullopt, "\"version\": expected"},
        TrimDecodeCase{"MissingTrim", R"({"version": 1})", std::nullopt, "missing key \"trim\""},
        TrimDecodeCase{"TrimNotAnObject", R"({"version": 1, "trim": 5})", std::nullopt, "\"trim\": expected an object"},
        TrimDecodeCase{"StringWhereNumber", R"({"version": 1, "trim": {"endValue": "9"}})", std::nullopt,
                   "\"trim\": \"endValue\": expected"},
        TrimDecodeCase{"FractionWhereInteger", R"({"version": 1, "trim": {"startValue": 1.5}})", std::nullopt,
                   "\"trim\": \"startValue\": 1.5 does not fit"},
        TrimDecodeCase{"TimescaleOutOfInt32", R"({"version": 1, "trim": {"startTimescale": -2147483649}})", std::nullopt,
                   "\"trim\": \"startTimescale\": -2147483649 does not fit"},
        TrimDecodeCase{"NotJson", "{\"version\": 1,", std::nullopt, ""},
        TrimDecodeCase{"EmptyBytes", "", std::nullopt, ""}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

} // namespace
} // namespace tw
