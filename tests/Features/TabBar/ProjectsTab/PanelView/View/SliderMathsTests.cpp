#include "Features/TabBar/ProjectsTab/PanelView/View/Sliders/BidirectionalTrack.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Sliders/SliderPlacement.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Sliders/SliderResponse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tw {
namespace {

struct ResponseCase {
    const char* name;
    SliderResponse response;
    double min, max, fraction, value;
};

TEST(SliderResponseTest, MapsPositionsToValuesAndBack) {
    const ResponseCase cases[] = {
        {"linear centre", SliderResponse::linear(), -100, 100, 0.5, 0},
        {"linear minimum", SliderResponse::linear(), -100, 100, 0, -100},
        {"linear maximum", SliderResponse::linear(), -100, 100, 1, 100},
        {"centre-weighted quarter", SliderResponse::centerWeighted(0.35), -100, 100, 0.75, 25.625},
        {"centre-weighted near centre", SliderResponse::centerWeighted(0.35), -100, 100, 0.6, 7.52},
        {"centre-weighted left", SliderResponse::centerWeighted(0.35), -100, 100, 0.25, -25.625},
        {"centre-weighted half share", SliderResponse::centerWeighted(0.5), -100, 100, 0.75, 31.25},
        {"centre-weighted half share near centre", SliderResponse::centerWeighted(0.5), -100, 100, 0.6, 10.4},
        {"centre-weighted ends", SliderResponse::centerWeighted(0.35), -100, 100, 1, 100},
        {"centre-weighted on an asymmetric range is linear", SliderResponse::centerWeighted(0.35), 0, 100, 0.25, 25},
        {"ease-in", SliderResponse::easeIn(0.5), 0, 100, 0.5, 37.5},
        {"ease-in with a full linear share is linear", SliderResponse::easeIn(1), 0, 100, 0.3, 30},
        {"ease-in from a minimum", SliderResponse::easeIn(0.2), 10, 110, 0.5, 10 + 100 * (0.1 + 0.2)},
    };
    for (const ResponseCase& c : cases) {
        EXPECT_NEAR(c.response.value(c.fraction, c.min, c.max), c.value, 1e-9) << c.name;
        EXPECT_NEAR(c.response.fraction(c.value, c.min, c.max), c.fraction, 1e-9) << c.name;
    }
}

TEST(SliderResponseTest, ClampsAndRefusesWhatItCannotPlace) {
    const SliderResponse linear = SliderResponse::linear();
    EXPECT_EQ(linear.fraction(150, 0, 100), 1);
    EXPECT_EQ(linear.fraction(-20, 0, 100), 0);
    EXPECT_EQ(linear.value(1.5, 0, 100), 100);
    EXPECT_EQ(SliderResponse::centerWeighted(0.35).fraction(500, -100, 100), 1);
    EXPECT_EQ(linear.fraction(5, 10, 10), 0) << "an empty range";
    EXPECT_EQ(linear.fraction(5, 10, 0), 0) << "an inverted range";
    EXPECT_EQ(linear.fraction(std::numeric_limits<double>::quiet_NaN(), 0, 100), 0);
    EXPECT_EQ(linear.fraction(std::numeric_limits<double>::infinity(), 0, 100), 0);
}

TEST(SliderResponseTest, EqualsByCaseAndShare) {
    EXPECT_EQ(SliderResponse::centerWeighted(0.35), SliderResponse::centerWeighted(0.35));
    EXPECT_NE(SliderResponse::centerWeighted(0.35), SliderResponse::centerWeighted(0.5));
    EXPECT_NE(SliderResponse::centerWeighted(0.35), SliderResponse::easeIn(0.35));
    EXPECT_EQ(SliderResponse::linear(), SliderResponse::linear());
}

TEST(BidirectionalTrackTest, DeadZoneAroundZeroAndWholeNumbersOnWideRanges) {
    const BidirectionalTrack track{SliderResponse::centerWeighted(0.35), -100, 100};
    EXPECT_EQ(track.dragValue(0.51), 0) << "1 % right of centre is inside the dead zone";
    EXPECT_EQ(track.dragValue(0.485), 0);
    EXPECT_NEAR(track.value(0.6), 6.484, 1e-3);
    EXPECT_EQ(track.dragValue(0.6), 6);
    EXPECT_EQ(track.dragValue(1), 100);
    EXPECT_EQ(track.dragValue(0), -100);
    EXPECT_FALSE(std::signbit(track.dragValue(0.49))) << "no negative zero";
}

TEST(BidirectionalTrackTest, NarrowRangesKeepFractionalValues) {
    const BidirectionalTrack track{SliderResponse::linear(), -5, 5};
    const double v = track.dragValue(0.8);
    EXPECT_NE(v, std::round(v));
    EXPECT_NEAR(v, -5 + 10 * (0.5 + 0.5 * 0.285 / 0.485), 1e-9);
}

TEST(BidirectionalTrackTest, NonZeroValuesSitJustOutsideTheDeadZone) {
    const BidirectionalTrack track{SliderResponse::centerWeighted(0.35), -100, 100};
    EXPECT_EQ(track.dragFraction(0), 0.5);
    EXPECT_GT(track.dragFraction(0.001), 0.5 + BidirectionalTrack::zeroSnapFraction);
    EXPECT_LT(track.dragFraction(-0.001), 0.5 - BidirectionalTrack::zeroSnapFraction);
    EXPECT_EQ(track.dragFraction(100), 1);
    EXPECT_EQ(track.dragFraction(-100), 0);
    for (double v : {-80.0, -6.0, 3.0, 40.0}) EXPECT_NEAR(track.value(track.dragFraction(v)), v, 1e-9) << v;
}

TEST(SliderPlacementTest, ThumbTravelsEightPointsInsideEachEnd) {
    // Width 216: a usable span of 200 from x = 8.
    EXPECT_EQ(SliderPlacement::bidirectional(0.5, 0.5, 216, false), (SliderPlacement{108, 108, 0}));
    EXPECT_EQ(SliderPlacement::bidirectional(1, 0.5, 216, false), (SliderPlacement{208, 108, 100}));
    EXPECT_EQ(SliderPlacement::bidirectional(0, 0.5, 216, true), (SliderPlacement{8, 8, 100}));
    EXPECT_EQ(SliderPlacement::unidirectional(0.5, 216), (SliderPlacement{108, 0, 108}));
    EXPECT_EQ(SliderPlacement::unidirectional(0, 216), (SliderPlacement{8, 0, 8}));
    EXPECT_EQ(SliderPlacement::fractionAt(8, 216), 0);
    EXPECT_EQ(SliderPlacement::fractionAt(158, 216), 0.75);
    EXPECT_EQ(SliderPlacement::fractionAt(400, 216), 1);
    EXPECT_EQ(SliderPlacement::fractionAt(5, 12), 0) << "a slider narrower than its thumb";
}

} // namespace
} // namespace tw
