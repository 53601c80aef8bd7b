#include "Features/TabBar/ProjectsTab/PanelView/Domain/Values/CurveChannel.h"
#include "Features/TabBar/ProjectsTab/PanelView/Domain/Values/CurveInterpolation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace tw {
namespace {

std::vector<CurvePoint> points(std::initializer_list<std::pair<double, double>> xy) {
    std::vector<CurvePoint> made;
    for (auto [x, y] : xy) made.emplace_back(x, y);
    return made;
}

TEST(CurveChannel, RawValuesAreExactAndBlueIsBlues) {
    EXPECT_EQ(curveChannelFromRawValue("Blues"), CurveChannel::blue);
    EXPECT_EQ(curveChannelFromRawValue("Blue"), std::nullopt);
    EXPECT_EQ(curveChannelFromRawValue("rgb"), std::nullopt);
    for (CurveChannel channel : allCurveChannels()) EXPECT_EQ(curveChannelFromRawValue(rawValue(channel)), channel);
    EXPECT_TRUE(channelColor(CurveChannel::rgb).isWhite);
    EXPECT_EQ(channelColor(CurveChannel::green).assetColorName, "CurvesGreen");
}

TEST(CurvePoint, EqualityIgnoresIds) {
    const CurvePoint a(0.25, 0.5), b(0.25, 0.5);
    EXPECT_NE(a.id, b.id);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, CurvePoint(0.25, 0.51));
}

TEST(DefaultCurves, SharedIdentityEqualToFreshPoints) {
    const CurvePointsByChannel& curves = defaultCurves();
    EXPECT_EQ(&curves, &defaultCurves());
    EXPECT_EQ(curves.size(), 4u);
    EXPECT_EQ(curves.at(CurveChannel::red).front().id, defaultCurves().at(CurveChannel::red).front().id);

    CurvePointsByChannel fresh;
    for (CurveChannel channel : allCurveChannels()) fresh[channel] = points({{0, 0}, {1, 1}});
    EXPECT_TRUE(curvePointsByChannelEqual(curves, fresh));

    CurvePointsByChannel missing = fresh;
    missing.erase(CurveChannel::blue);
    EXPECT_FALSE(curvePointsByChannelEqual(curves, missing));
    CurvePointsByChannel extraPoint = fresh;
    extraPoint[CurveChannel::blue] = points({{0, 0}, {0.5, 0.5}, {1, 1}});
    EXPECT_FALSE(curvePointsByChannelEqual(curves, extraPoint));
}

TEST(InterpolateCurve, IdentityAndFewPoints) {
    const auto identity = points({{0, 0}, {1, 1}});
    for (double x = 0; x <= 1.0; x += 0.0625) EXPECT_NEAR(interpolateCurve(identity, x), x, 1e-12) << x;
    const auto one = points({{0.3, 0.9}});
    EXPECT_EQ(interpolateCurve(one, 0.42), 0.42);
    EXPECT_EQ(interpolateCurve({}, 0.7), 0.7);
}

TEST(InterpolateCurve, FlatOutsideTheEndPoints) {
    const auto curve = points({{0.2, 0.1}, {0.8, 0.7}});
    EXPECT_EQ(interpolateCurve(curve, 0.0), 0.1);
    EXPECT_EQ(interpolateCurve(curve, 0.2), 0.1);
    EXPECT_EQ(interpolateCurve(curve, 1.0), 0.7);
}

TEST(InterpolateCurve, FlatSegmentStopsOvershoot) {
    const auto curve = points({{0, 0}, {0.5, 1}, {1, 1}});
    double previous = 0;
    for (double x = 0; x <= 1.0; x += 0.01) {
        const double y = interpolateCurve(curve, x);
        EXPECT_LE(y, 1.0 + 1e-12) << x;
        EXPECT_GE(y, previous - 1e-12) << x;
        previous = y;
    }
    EXPECT_NEAR(interpolateCurve(curve, 0.5), 1.0, 1e-12);
    EXPECT_NEAR(interpolateCurve(curve, 0.75), 1.0, 1e-12);
}

TEST(InterpolateCurve, LimitsSteepTangentsToStayMonotone) {
    // Without limiting, the inner tangents of this staircase make the cubic dip.
    const auto curve = points({{0, 0}, {0.1, 0.8}, {0.9, 0.82}, {1, 1}});
    double previous = 0;
    for (double x = 0; x <= 1.0; x += 0.001) {
        const double y = interpolateCurve(curve, x);
        EXPECT_GE(y, previous - 1e-12) << x;
        previous = y;
    }
}

TEST(InterpolateCurve, CoincidentPointsTakeTheLaterOne) {
    const auto curve = points({{0, 0}, {0.5, 0.2}, {0.5, 0.8}, {1, 1}});
    EXPECT_NEAR(interpolateCurve(curve, 0.5), 0.8, 1e-12);
    EXPECT_NEAR(interpolateCurve(curve, 0.4999999), 0.2, 1e-5);
    EXPECT_LT(interpolateCurve(curve, 0.25), 0.2);
}

} // namespace
} // namespace tw
