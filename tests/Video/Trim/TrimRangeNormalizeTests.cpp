/*
 * Pins how a trim is fitted to the length of a clip. Each table row pairs a trim and a duration
 * with either the clamped trim or nullopt, and a single parameterized body compares that with what
 * normalized() returns. Nullopt covers both a trim that can't be used and one that would keep the
 * whole clip, so callers see one "no trim" answer.
 */
#include "Video/Trim/TrimRange.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

namespace tw {
namespace {

// Timescale 600 can hold the fractional seconds used below exactly: 1.9 s is 1140/600 and 9.5 s is
// 5700/600.
MediaTime seconds(double s) { return MediaTime::makeWithSeconds(s, 600); }
TrimRange trim(double start, double end) { return {seconds(start), seconds(end)}; }

TEST(TrimRange, MinimumLengthAndTimeRange) {
    EXPECT_EQ(TrimRange::minimumLength, MediaTime::make(1, 1));
    // The range is a start plus a length, not a start plus an end, so 2...5 gives a duration of 3.
    EXPECT_EQ(trim(2, 5).timeRange(), MediaTimeRange::make(seconds(2), seconds(3)));
    // Reversed ends give an invalid range, not one with a negative duration.
    EXPECT_FALSE(trim(5, 2).timeRange().isValid());
}

struct NormalizeCase {
    const char* name;
    TrimRange trim;
    MediaTime duration;
    std::optional<TrimRange> expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in failures instead of
// the raw bytes of the struct.
void PrintTo(const NormalizeCase& c, std::ostream* out) { *out << c.name; }

class TrimRangeNormalize : public testing::TestWithParam<NormalizeCase> {};

TEST_P(TrimRangeNormalize, ClampsOrDropsTheTrim) {
    const NormalizeCase& c = GetParam();
    EXPECT_EQ(c.trim.normalized(c.duration), c.expected);
}

const MediaTime k10 = seconds(10);

// Clamping comes before the length check: 9.5...20 becomes 9.5...10, half a second, and is
// dropped, while 4...5 is exactly the minimum and stays. The whole-clip check also sees clamped
// ends, so -1...11 counts as 0...10. An infinite end is rejected, not clamped; otherwise
// 2...infinity would come back as 2...10.
INSTANTIATE_TEST_SUITE_P(
    Cases, TrimRangeNormalize,
    testing::Values(
        NormalizeCase{"Inside", trim(2, 5), k10, trim(2, 5)},
        NormalizeCase{"ClampsBothEndsIntoTheClip", trim(-2, 5), k10, trim(0, 5)},
        NormalizeCase{"ClampsEndToDuration", trim(3, 12), k10, trim(3, 10)},
        NormalizeCase{"ExactlyOneSecondStays", trim(4, 5), k10, trim(4, 5)},
        NormalizeCase{"JustUnderOneSecond", {MediaTime::make(0, 1), MediaTime::make(999999, 1000000)}, k10,
                      std::nullopt},
        NormalizeCase{"PointNineSeconds", trim(1, 1.9), k10, std::nullopt},
        NormalizeCase{"EndBeforeStart", trim(6, 2), k10, std::nullopt},
        // Clamping can shrink a long trim below the minimum.
        NormalizeCase{"MostlyPastTheEnd", trim(9.5, 20), k10, std::nullopt},
        NormalizeCase{"MostlyBeforeTheStart", trim(-5, 0.5), k10, std::nullopt},
        NormalizeCase{"WholeClip", trim(0, 10), k10, std::nullopt},
        NormalizeCase{"BeyondBothEnds", trim(-1, 11), k10, std::nullopt},
        // Same instant as the duration on another timescale.
        NormalizeCase{"WholeClipOtherTimescale", {MediaTime::zero, MediaTime::make(300000, 30000)}, k10,
                      std::nullopt},
        NormalizeCase{"ZeroDuration", trim(2, 5), MediaTime::zero, std::nullopt},
        NormalizeCase{"NegativeDuration", trim(2, 5), seconds(-10), std::nullopt},
        NormalizeCase{"InvalidDuration", trim(2, 5), MediaTime::invalid, std::nullopt},
        NormalizeCase{"IndefiniteDuration", trim(2, 5), MediaTime::indefinite, std::nullopt},
        NormalizeCase{"InfiniteEnd", {seconds(2), MediaTime::positiveInfinity}, k10, std::nullopt},
        NormalizeCase{"InvalidStart", {MediaTime::invalid, seconds(5)}, k10, std::nullopt},
        // A freshly decoded trim without keys keeps nothing.
        NormalizeCase{"DecodedDefault", {MediaTime::make(0, 600), MediaTime::make(0, 600)}, k10, std::nullopt}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

} // namespace
} // namespace tw
