/*
 * Checks rational media times, a 64-bit value over a 32-bit timescale with flags and an epoch:
 * ordering, creation from seconds, arithmetic, scaling and rounding. Most tests run a table of
 * cases or compare single results, often at several timescales at once. Equality follows compare
 * and so looks at the instant; where the stored form matters, the tests read value, timescale and
 * the rounded flag directly. Results that do not fit are expected to lose precision first and
 * become infinite only when that is not enough.
 */
#include "Platform/Foundation/MediaTime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace tw {
namespace {

using Flag = MediaTime::Flag;

MediaTime mt(std::int64_t value, std::int32_t timescale) { return MediaTime::make(value, timescale); }

// The expected number is the exact result of compare(a, b): -1, 0 or 1, not just its sign.
struct CompareCase {
    MediaTime a;
    MediaTime b;
    int expected;
};

TEST(MediaTimeCompare, OrdersInstantsAcrossTimescalesAndKinds) {
    // The row with the largest value over 1 and over 2 cannot be decided by 64-bit cross products,
    // as twice that value overflows. Rows with braces fill the fields directly to get combinations
    // such as timescale 0 beside a valid flag, or an infinity that still carries a value and
    // timescale.
    const std::vector<CompareCase> cases = {
        {mt(1, 2), mt(300, 600), 0},
        {mt(1, 3), mt(200, 600), 0},
        {mt(299, 600), mt(1, 2), -1},
        {mt(24000, 48000), mt(300000, 600000), 0},
        {mt(1, 48000), mt(12, 600000), 1}, // 12.5 vs 12 in units of 1/600000
        {mt(-1, 600), mt(0, 1), -1},
        {mt(std::numeric_limits<std::int64_t>::max(), 1), mt(std::numeric_limits<std::int64_t>::max(), 2), 1},
        // -inf < finite < indefinite < +inf < invalid
        {MediaTime::negativeInfinity, mt(std::numeric_limits<std::int64_t>::min(), 1), -1},
        {mt(std::numeric_limits<std::int64_t>::max(), 1), MediaTime::indefinite, -1},
        {MediaTime::indefinite, MediaTime::positiveInfinity, -1},
        {MediaTime::positiveInfinity, MediaTime::invalid, -1},
        {MediaTime::negativeInfinity, MediaTime::invalid, -1},
        {MediaTime::invalid, MediaTime::invalid, 0},
        {MediaTime::invalid, MediaTime{5, 0, Flag::valid, 0}, 0}, // timescale 0 counts as invalid
        {MediaTime{7, 600, Flag::valid | Flag::positiveInfinity, 0}, MediaTime::positiveInfinity, 0},
        {MediaTime::indefinite, MediaTime::indefinite, 0},
        // a later epoch is later whatever the value
        {MediaTime::make(1000, 1, 0), MediaTime::make(0, 1, 1), -1},
        {MediaTime::make(5, 600, 2), MediaTime::make(5, 600, 2), 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MediaTime::compare(c.a, c.b), c.expected) << c.a << " vs " << c.b;
        // The swapped call must give the opposite sign, so each row also tests the other direction
        // and needs no mirrored twin.
        EXPECT_EQ(MediaTime::compare(c.b, c.a), -c.expected) << c.b << " vs " << c.a;
    }
}

TEST(MediaTimeCompare, OperatorsFollowCompare) {
    EXPECT_TRUE(mt(1, 2) == mt(300, 600));
    EXPECT_TRUE(mt(1, 2) < mt(301, 600));
    EXPECT_TRUE(MediaTime::positiveInfinity < MediaTime::invalid);
    EXPECT_TRUE(MediaTime::invalid == MediaTime{});
    EXPECT_FALSE(MediaTime::zero == MediaTime::invalid);
}

TEST(MediaTimeMake, RejectsNonPositiveTimescale) {
    EXPECT_FALSE(mt(1, 0).isValid());
    EXPECT_FALSE(mt(1, -600).isValid());
    EXPECT_TRUE(mt(1, 600).isNumeric());
}

TEST(MediaTimeMake, FromSecondsRoundsHalfAwayFromZero) {
    struct Case {
        double seconds;
        std::int32_t timescale;
        std::int64_t value;
        bool rounded;
    };
    // The flag tells whether seconds times timescale had to be rounded to a whole number. 0.0004 ×
    // 600 = 0.24 becomes 0 and is flagged; 1/3 × 600 comes to 200 in double arithmetic and is not,
    // although 1/3 has no exact double.
    const std::vector<Case> cases = {
        {1.5, 600, 900, false},
        {0.1, 600, 60, false},
        {1.0 / 1200.0, 600, 1, true},   // exactly half a unit rounds away from zero
        {-1.0 / 1200.0, 600, -1, true},
        {1.0 / 3.0, 600, 200, false},
        {0.0004, 600, 0, true},
        {2.5, 1, 3, true},
        {-2.5, 1, -3, true},
    };
    for (const auto& c : cases) {
        const MediaTime m = MediaTime::makeWithSeconds(c.seconds, c.timescale);
        EXPECT_EQ(m.value, c.value) << c.seconds;
        EXPECT_EQ(m.timescale, c.timescale) << c.seconds;
        EXPECT_EQ(m.hasBeenRounded(), c.rounded) << c.seconds;
    }
}

TEST(MediaTimeMake, FromSecondsHandlesNonFiniteAndHugeValues) {
    EXPECT_FALSE(MediaTime::makeWithSeconds(std::nan(""), 600).isValid());
    EXPECT_FALSE(MediaTime::makeWithSeconds(1.0, 0).isValid());
    EXPECT_TRUE(MediaTime::makeWithSeconds(INFINITY, 600).isPositiveInfinity());
    EXPECT_TRUE(MediaTime::makeWithSeconds(-INFINITY, 600).isNegativeInfinity());
    // 1e16 s × 600000 overflows 64 bits: the timescale is halved until it fits.
    const MediaTime big = MediaTime::makeWithSeconds(1e16, 600000);
    // The full product is 6e21, some 650 times the largest 64-bit value, so it takes about ten
    // halvings to fit. The test fixes no exact timescale, only that it shrank, that the loss is
    // flagged and that the seconds survive.
    EXPECT_TRUE(big.isNumeric());
    EXPECT_LT(big.timescale, 600000);
    EXPECT_TRUE(big.hasBeenRounded());
    EXPECT_DOUBLE_EQ(big.seconds(), 1e16);
    // This does not fit even at timescale 1, so no halving helps and the result is infinite.
    EXPECT_TRUE(MediaTime::makeWithSeconds(1e300, 600).isPositiveInfinity());
}

TEST(MediaTimeSeconds, GivesNaNOrInfinityForNonNumericTimes) {
    EXPECT_DOUBLE_EQ(mt(900, 600).seconds(), 1.5);
    // NaN is unequal even to itself, so it needs isnan; the infinities below can be compared
    // directly.
    EXPECT_TRUE(std::isnan(MediaTime::invalid.seconds()));
    EXPECT_TRUE(std::isnan(MediaTime::indefinite.seconds()));
    EXPECT_EQ(MediaTime::positiveInfinity.seconds(), INFINITY);
    EXPECT_EQ(MediaTime::negativeInfinity.seconds(), -INFINITY);
}

TEST(MediaTimeAdd, IsExactAtTheSystemsTimescalesWithoutOverflow) {
    // Ten hours at each timescale, summed with a neighbour timescale; the
    // cross products of 600000 and 48000 would overflow 32 bits.
    const std::int64_t tenHours = 36000;
    const MediaTime a = mt(tenHours * 600, 600);
    const MediaTime b = mt(tenHours * 600000 + 1, 600000);
    const MediaTime c = mt(tenHours * 48000 + 1, 48000);

    const MediaTime ab = a + b;
    // 600 divides 600000, so the common timescale is the larger one and the sum needs no rounding.
    EXPECT_EQ(ab.timescale, 600000);
    EXPECT_EQ(ab.value, 2 * tenHours * 600000 + 1);
    EXPECT_FALSE(ab.hasBeenRounded());

    const MediaTime bc = b + c;
    EXPECT_EQ(bc.timescale, 1200000); // lcm(600000, 48000)
    // The two extra units are rescaled to 1/1200000: 1/600000 becomes 2 and 1/48000 becomes 25.
    EXPECT_EQ(bc.value, tenHours * 1200000 * 2 + 2 + 25);
    EXPECT_FALSE(bc.hasBeenRounded());

    const MediaTime ac = c - a;
    // 48000 is a multiple of 600, so the ten hours cancel exactly and just the one extra unit
    // remains.
    EXPECT_EQ(ac.timescale, 48000);
    EXPECT_EQ(ac.value, 1);

    // Many frame durations accumulated one by one stay exact.
    MediaTime sum = MediaTime::zero;
    // 48000 steps of 1/48000 s must make exactly one second; an error in any step would add up
    // here.
    for (int i = 0; i < 48000; ++i) sum = sum + mt(1, 48000);
    EXPECT_EQ(sum, mt(1, 1));
    EXPECT_FALSE(sum.hasBeenRounded());
}

TEST(MediaTimeAdd, FallsBackToTheLargestTimescaleWhenTheLcmIsTooLarge) {
    // lcm(2147483647, 2147483646) does not fit 32 bits.
    const MediaTime a = mt(1, MediaTime::maxTimescale);
    // Neighbouring integers share no factor, so their least common multiple is their product,
    // about 4.6e18.
    const MediaTime b = mt(1, MediaTime::maxTimescale - 1);
    const MediaTime sum = a + b;
    // The larger of the two timescales is kept, and the other operand is rounded to it.
    EXPECT_EQ(sum.timescale, MediaTime::maxTimescale);
    EXPECT_EQ(sum.value, 2); // 1 + 2147483647/2147483646 ≈ 2.0000000005
    EXPECT_TRUE(sum.hasBeenRounded());
}

TEST(MediaTimeAdd, HalvesTheTimescaleWhenTheValueOverflowsThenGivesInfinity) {
    const std::int64_t max = std::numeric_limits<std::int64_t>::max();
    const MediaTime sum = mt(max, 600) + mt(max, 600);
    EXPECT_TRUE(sum.isNumeric());
    // Twice the largest value over 600 equals the largest value over 300, so one halving is
    // enough. Nothing is lost in this case, yet the flag is still set.
    EXPECT_EQ(sum.timescale, 300);
    EXPECT_TRUE(sum.hasBeenRounded());
    EXPECT_EQ(MediaTime::compare(sum, mt(max, 300)), 0);

    EXPECT_TRUE((mt(max, 1) + mt(1, 1)).isPositiveInfinity());
    // -max - 1 is the lowest 64-bit value and would still fit; subtracting 2 goes one past it. At
    // timescale 1 there is nothing left to halve, so the result is infinite.
    EXPECT_TRUE((mt(-max, 1) - mt(2, 1)).isNegativeInfinity());
}

TEST(MediaTimeAdd, PropagatesRoundedFlag) {
    // A third of a second at timescale 10 is 3.33 units, stored as 3 and flagged. A sum stays
    // flagged once one operand is, even if the addition itself is exact.
    const MediaTime rounded = MediaTime::makeWithSeconds(1.0 / 3.0, 10);
    ASSERT_TRUE(rounded.hasBeenRounded());
    EXPECT_TRUE((rounded + mt(1, 10)).hasBeenRounded());
    EXPECT_FALSE((mt(1, 10) + mt(1, 10)).hasBeenRounded());
}

TEST(MediaTimeAdd, FollowsTheRulesForNonNumericOperands) {
    struct Case {
        MediaTime a;
        MediaTime b;
        MediaTime sum;
        MediaTime difference;
    };
    const MediaTime one = mt(1, 1);
    const MediaTime pinf = MediaTime::positiveInfinity;
    const MediaTime ninf = MediaTime::negativeInfinity;
    const MediaTime indef = MediaTime::indefinite;
    const MediaTime inval = MediaTime::invalid;
    // An invalid operand makes the result invalid, whatever the other is. Opposing infinities
    // cancel to invalid, which happens when adding unlike signs or subtracting like ones. An
    // infinity outranks indefinite, and indefinite outranks a finite time.
    const std::vector<Case> cases = {
        {pinf, one, pinf, pinf},
        {one, pinf, pinf, ninf},
        {pinf, pinf, pinf, inval},
        {ninf, ninf, ninf, inval},
        {pinf, ninf, inval, pinf},
        {ninf, pinf, inval, ninf},
        {indef, one, indef, indef},
        {indef, pinf, pinf, ninf},
        {inval, one, inval, inval},
        {inval, pinf, inval, inval},
    };
    // Compares just the kind of time, leaving value, timescale and epoch aside.
    auto sameKind = [](const MediaTime& x, const MediaTime& y) {
        return x.isValid() == y.isValid() && x.isPositiveInfinity() == y.isPositiveInfinity() &&
               x.isNegativeInfinity() == y.isNegativeInfinity() && x.isIndefinite() == y.isIndefinite();
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(sameKind(c.a + c.b, c.sum)) << c.a << " + " << c.b << " = " << (c.a + c.b);
        EXPECT_TRUE(sameKind(c.a - c.b, c.difference)) << c.a << " - " << c.b << " = " << (c.a - c.b);
    }
}

TEST(MediaTimeAdd, CombinesEpochs) {
    const MediaTime inEpoch1 = MediaTime::make(600, 600, 1);
    const MediaTime duration = mt(300, 600);
    // A time in epoch 0 acts as a plain duration, so the result stays in the other operand's
    // epoch, in either order.
    EXPECT_EQ((inEpoch1 + duration).epoch, 1);
    EXPECT_EQ((duration + inEpoch1).epoch, 1);
    EXPECT_EQ((inEpoch1 - duration).epoch, 1);
    // Subtracting within one epoch gives a duration in epoch 0. The comparison proves that as
    // well, since times of different epochs are never equal.
    EXPECT_EQ((inEpoch1 - MediaTime::make(0, 600, 1)), mt(1, 1));      // same epoch: a duration
    EXPECT_FALSE((inEpoch1 + MediaTime::make(1, 600, 2)).isValid()); // different epochs
    // A duration minus a point in a later epoch has no meaning, so the order of operands matters
    // here, unlike in the sum.
    EXPECT_FALSE((duration - inEpoch1).isValid());
}

TEST(MediaTimeMultiply, KeepsTheTimescaleAndHandlesSignsAndInfinities) {
    EXPECT_EQ(mt(300, 600) * 3, mt(900, 600));
    EXPECT_EQ((mt(300, 600) * 3).timescale, 600);
    EXPECT_EQ(-mt(300, 600), mt(-1, 2));
    EXPECT_TRUE((MediaTime::positiveInfinity * -2).isNegativeInfinity());
    EXPECT_TRUE((MediaTime::negativeInfinity * 2).isNegativeInfinity());
    // Infinity times zero has no defined value and gives an invalid time, not zero.
    EXPECT_FALSE((MediaTime::positiveInfinity * 0).isValid());
    EXPECT_TRUE((MediaTime::indefinite * 5).isIndefinite());
    const std::int64_t max = std::numeric_limits<std::int64_t>::max();
    // max / 2 is 2^62 - 1, and four times that is 2^64 - 4. Halved once it is 2^63 - 2, which just
    // fits.
    const MediaTime big = mt(max / 2, 600000) * 4;
    EXPECT_TRUE(big.isNumeric());
    EXPECT_TRUE(big.hasBeenRounded());
    EXPECT_EQ(big.timescale, 300000); // twice the largest value: one halving
}

TEST(MediaTimeMultiply, ByRatioRoundsOverTheSameTimescale) {
    // 1000 / 3 is 333.33, which is rounded to 333 units. The timescale is not refined to hold the
    // third.
    const MediaTime r = mt(1000, 600).multipliedByRatio(1, 3);
    EXPECT_EQ(r.timescale, 600);
    EXPECT_EQ(r.value, 333);
    EXPECT_TRUE(r.hasBeenRounded());
    EXPECT_EQ(mt(1001, 600).multipliedByRatio(1, 2).value, 501); // 500.5 away from zero
    EXPECT_EQ(mt(-1001, 600).multipliedByRatio(1, 2).value, -501);
    // Two negative signs cancel: 600 × 3 / 2 = 900 units, or 1.5 s. A zero divisor below gives an
    // invalid time.
    EXPECT_EQ(mt(600, 600).multipliedByRatio(-3, -2), mt(3, 2));
    EXPECT_FALSE(mt(1, 600).multipliedByRatio(1, 0).isValid());
    EXPECT_TRUE(MediaTime::positiveInfinity.multipliedByRatio(1, -2).isNegativeInfinity());
}

TEST(MediaTimeConvertScale, AppliesEachRoundingMethod) {
    using R = MediaTime::RoundingMethod;
    // The value counts units of 1/600 and the expected number counts units of 1/100, so each row
    // amounts to dividing by 6.
    struct Case {
        std::int64_t value;
        R method;
        std::int64_t expected;
    };
    // value/600 converted to timescale 100: 7/600 = 1.1666…, 9/600 = 1.5, -9/600 = -1.5, -1/600 = -0.1666…
    const std::vector<Case> cases = {
        {7, R::roundHalfAwayFromZero, 1},   {9, R::roundHalfAwayFromZero, 2},
        {-9, R::roundHalfAwayFromZero, -2}, {7, R::roundTowardZero, 1},
        {-9, R::roundTowardZero, -1},       {7, R::roundAwayFromZero, 2},
        {-7, R::roundAwayFromZero, -2},     {7, R::roundTowardPositiveInfinity, 2},
        {-7, R::roundTowardPositiveInfinity, -1}, {7, R::roundTowardNegativeInfinity, 1},
        {-7, R::roundTowardNegativeInfinity, -2}, {7, R::quickTime, 1},
        {-1, R::quickTime, -1}, // never rounds a negative time up to zero
        {-1, R::roundHalfAwayFromZero, 0},
    };
    for (const auto& c : cases) {
        const MediaTime converted = mt(c.value, 600).convertScale(100, c.method);
        EXPECT_EQ(converted.value, c.expected) << c.value << " method " << static_cast<int>(c.method);
        EXPECT_EQ(converted.timescale, 100);
        EXPECT_TRUE(converted.hasBeenRounded());
    }
    // QuickTime rounds away from zero toward a finer timescale.
    EXPECT_EQ(mt(1, 3).convertScale(10, R::quickTime).value, 4);
}

TEST(MediaTimeConvertScale, IsExactWhenPossibleAndLeavesNonNumericTimesAlone) {
    const MediaTime c = mt(3, 2).convertScale(600000);
    EXPECT_EQ(c.value, 900000);
    EXPECT_FALSE(c.hasBeenRounded());
    EXPECT_TRUE(MediaTime::positiveInfinity.convertScale(600).isPositiveInfinity());
    EXPECT_FALSE(MediaTime::invalid.convertScale(600).isValid());
    EXPECT_FALSE(mt(1, 600).convertScale(0).isValid());
    // The caller fixes the timescale, so it is not halved to make room as in addition; a value
    // that does not fit becomes infinite.
    EXPECT_TRUE(mt(std::numeric_limits<std::int64_t>::max(), 1).convertScale(600).isPositiveInfinity());
}

TEST(MediaTimeMinMax, FollowTheOrderingAndAbsoluteFlipsNegatives) {
    EXPECT_EQ(MediaTime::minimum(mt(1, 2), mt(1, 3)), mt(1, 3));
    EXPECT_EQ(MediaTime::maximum(mt(1, 2), mt(1, 3)), mt(1, 2));
    EXPECT_TRUE(MediaTime::maximum(mt(1, 2), MediaTime::positiveInfinity).isPositiveInfinity());
    EXPECT_TRUE(MediaTime::minimum(MediaTime::negativeInfinity, mt(1, 2)).isNegativeInfinity());
    EXPECT_EQ(mt(-5, 600).absolute(), mt(5, 600));
    EXPECT_TRUE(MediaTime::negativeInfinity.absolute().isPositiveInfinity());
    // The lowest 64-bit value has no positive counterpart, since 2^63 is one more than the
    // largest, so plain negation would overflow. The test asks only for a finite positive time,
    // not for an exact value.
    const MediaTime lowest = mt(std::numeric_limits<std::int64_t>::min(), 600).absolute();
    EXPECT_TRUE(lowest.isNumeric());
    EXPECT_GT(lowest, MediaTime::zero);
}

} // namespace
} // namespace tw
