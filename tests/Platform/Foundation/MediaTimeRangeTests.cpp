/*
 * Checks time ranges made of a start and a duration: which are valid, what they contain, and how
 * they intersect, join and compare. Two short helpers build times and ranges, and the expected
 * values often use another timescale than the inputs, so the results must agree as instants and
 * not field by field. Ranges are half-open, with the start inside and the end outside.
 */
#include "Platform/Foundation/MediaTimeRange.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

MediaTime t(std::int64_t value, std::int32_t timescale) { return MediaTime::make(value, timescale); }
// Start and duration share one timescale, so range(300, 600) runs from 0.5 s to 1.5 s.
MediaTimeRange range(std::int64_t start, std::int64_t duration, std::int32_t timescale = 600) {
    return MediaTimeRange::make(t(start, timescale), t(duration, timescale));
}

TEST(MediaTimeRange, ValidityAndEmptiness) {
    EXPECT_TRUE(range(0, 600).isValid());
    EXPECT_FALSE(range(0, -1).isValid());
    EXPECT_FALSE(MediaTimeRange::make(t(0, 600), MediaTime::make(1, 600, 3)).isValid()); // duration of epoch 3
    EXPECT_FALSE(MediaTimeRange::make(MediaTime::invalid, t(1, 600)).isValid());
    EXPECT_FALSE(MediaTimeRange::make(t(0, 1), MediaTime::negativeInfinity).isValid());
    // A range may go on for ever, but its duration may not be negative, whether finite or
    // infinite.
    EXPECT_TRUE(MediaTimeRange::make(t(0, 1), MediaTime::positiveInfinity).isValid());
    EXPECT_TRUE(range(300, 0).isEmpty());
    EXPECT_FALSE(range(300, 1).isEmpty());
    EXPECT_TRUE(MediaTimeRange::make(t(0, 1), MediaTime::indefinite).isIndefinite());
    EXPECT_FALSE(MediaTimeRange::fromStartEnd(t(2, 1), t(1, 1)).isValid()); // end before start
}

TEST(MediaTimeRange, EndAndContainsAreHalfOpenAcrossTimescales) {
    const MediaTimeRange r = MediaTimeRange::fromStartEnd(t(1, 2), t(3, 2)); // [0.5 s, 1.5 s)
    EXPECT_EQ(r.duration, t(1, 1));
    EXPECT_EQ(r.end(), t(900, 600));
    EXPECT_TRUE(r.containsTime(t(300, 600)));
    // 899999/600000 is 1.499998 s, just before the end.
    EXPECT_TRUE(r.containsTime(t(899999, 600000)));
    EXPECT_FALSE(r.containsTime(t(72000, 48000))); // the end itself
    EXPECT_FALSE(r.containsTime(t(299, 600)));
    EXPECT_FALSE(r.containsTime(MediaTime::invalid));
    EXPECT_FALSE(MediaTimeRange::invalid.containsTime(t(0, 1)));
    EXPECT_TRUE(r.containsTimeRange(range(300, 600)));
    // An empty range counts as contained when it sits at the start. One unit too many below, 300 +
    // 601 = 901 against an end of 900, is enough to fall outside.
    EXPECT_TRUE(r.containsTimeRange(range(300, 0)));
    EXPECT_FALSE(r.containsTimeRange(range(300, 601)));
}

TEST(MediaTimeRange, IntersectionAndUnion) {
    const MediaTimeRange a = range(0, 600);            // [0, 1)
    const MediaTimeRange b = range(24000, 48000, 48000); // [0.5, 1.5)
    // The later start, 0.5, and the earlier end, 1, bound the intersection; the earlier start and
    // later end bound the union.
    EXPECT_EQ(a.intersection(b), MediaTimeRange::fromStartEnd(t(1, 2), t(1, 1)));
    EXPECT_EQ(a.unionWith(b), MediaTimeRange::fromStartEnd(t(0, 1), t(3, 2)));

    const MediaTimeRange later = range(1200, 600); // [2, 3): a gap after a
    EXPECT_TRUE(a.intersection(later).isEmpty());
    EXPECT_TRUE(a.intersection(range(600, 600)).isEmpty()); // touching ends share nothing
    // The union is one range and so covers the gap too: from 0 to 1200 + 600 = 1800 units, or 3 s.
    EXPECT_EQ(a.unionWith(later), range(0, 1800));
    EXPECT_FALSE(a.intersection(MediaTimeRange::invalid).isValid());
    EXPECT_FALSE(a.unionWith(MediaTimeRange::invalid).isValid());
}

TEST(MediaTimeRange, EqualityComparesInstants) {
    EXPECT_EQ(range(300, 600), MediaTimeRange::make(t(1, 2), t(1, 1)));
    EXPECT_FALSE(range(300, 600) == range(300, 601));
    EXPECT_EQ(MediaTimeRange::invalid, MediaTimeRange{});
}

} // namespace
} // namespace tw
