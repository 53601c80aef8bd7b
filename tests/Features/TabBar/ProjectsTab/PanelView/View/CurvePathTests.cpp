#include "Features/TabBar/ProjectsTab/PanelView/View/CurveCanvas.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/CurvePath.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/HistogramView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace tw {
namespace {

constexpr CanvasSize square{100, 100};

std::vector<CurvePoint> curve(std::initializer_list<std::pair<double, double>> xy) {
    std::vector<CurvePoint> points;
    for (auto [x, y] : xy) points.emplace_back(x, y);
    return points;
}

double bezierY(const CurvePath::Segment& s, double t) {
    const double u = 1 - t;
    return u * u * u * s.start.y + 3 * t * u * u * s.controls->first.y + 3 * t * t * u * s.controls->second.y +
           t * t * t * s.end.y;
}

TEST(CurvePathTest, FewerThanTwoPointsDrawNothingAndTwoDrawALine) {
    EXPECT_TRUE(CurvePath::makeSegments({}, square).empty());
    EXPECT_TRUE(CurvePath::makeSegments(curve({{0.5, 0.5}}), square).empty());
    EXPECT_TRUE(curveOutline({{}, square}).isEmpty());
    const auto line = CurvePath::makeSegments(curve({{1, 1}, {0, 0}}), square);
    ASSERT_EQ(line.size(), 1u);
    EXPECT_FALSE(line[0].controls);
    EXPECT_EQ(line[0].start, (CanvasPoint{0, 100})) << "sorted by x, y drawn downwards";
    EXPECT_EQ(line[0].end, (CanvasPoint{100, 0}));
}

TEST(CurvePathTest, SmoothCurvePassesThroughEveryPointWithControlsAtThirds) {
    const auto points = curve({{0, 0}, {0.3, 0.5}, {0.7, 0.6}, {1, 1}});
    const auto segments = CurvePath::makeSegments(points, square);
    ASSERT_EQ(segments.size(), 3u);
    for (std::size_t i = 0; i < segments.size(); ++i) {
        const CurvePath::Segment& s = segments[i];
        ASSERT_TRUE(s.controls);
        EXPECT_EQ(s.start, (CanvasPoint{points[i].x * 100, 100 * (1 - points[i].y)}));
        EXPECT_EQ(s.end, (CanvasPoint{points[i + 1].x * 100, 100 * (1 - points[i + 1].y)}));
        EXPECT_NEAR(s.controls->first.x - s.start.x, (s.end.x - s.start.x) / 3, 1e-9);
        EXPECT_NEAR(s.end.x - s.controls->second.x, (s.end.x - s.start.x) / 3, 1e-9);
    }
    // The drawn outline goes through the same points.
    const QPainterPath outline = curveOutline({points, square});
    auto passesThrough = [&outline](double x, double y) {
        for (int i = 0; i < outline.elementCount(); ++i) {
            const QPainterPath::Element& e = outline.elementAt(i);
            if (!e.isCurveTo() && e.type != QPainterPath::CurveToDataElement) continue;
            if (std::abs(e.x - x) < 1e-9 && std::abs(e.y - y) < 1e-9) return true;
        }
        return std::abs(outline.elementAt(0).x - x) < 1e-9 && std::abs(outline.elementAt(0).y - y) < 1e-9;
    };
    for (const CurvePoint& p : points) EXPECT_TRUE(passesThrough(p.x * 100, 100 * (1 - p.y))) << p.x;
    // Inner tangents follow the neighbours' chord: the slope across (0.3, 0.5)
    // is that from (0, 0) to (0.7, 0.6).
    const double slope = (segments[0].end.y - segments[0].controls->second.y) /
                         (segments[0].end.x - segments[0].controls->second.x);
    EXPECT_NEAR(slope, (40.0 - 100.0) / 70.0, 1e-9);
}

TEST(CurvePathTest, SlopesAreLimitedAndControlsStayInside) {
    // A steep first chord (slope -10 in view units) is flattened to -3.
    const auto steep = CurvePath::makeSegments(curve({{0, 0}, {0.1, 1}, {1, 1}}), square);
    ASSERT_TRUE(steep[0].controls);
    EXPECT_NEAR(steep[0].controls->first.y, 100 - 3 * (10.0 / 3), 1e-9);
    // Here the second segment would aim its first control above the top edge.
    const auto high = CurvePath::makeSegments(curve({{0, 0}, {0.5, 0.98}, {1, 1}}), square);
    ASSERT_TRUE(high[1].controls);
    EXPECT_EQ(high[1].controls->first.y, 0);
    // Points closer than 0.001 view points are joined by a straight segment.
    const auto close = CurvePath::makeSegments(curve({{0, 0}, {0.5, 0.2}, {0.500005, 0.8}, {1, 1}}), square);
    EXPECT_FALSE(close[1].controls);
    EXPECT_TRUE(close[0].controls);
}

TEST(CurvePathTest, CurveValueFollowsTheDrawnCurve) {
    EXPECT_NEAR(*CurvePath::curveValue(0.3, curve({{0, 0}, {1, 1}}), square), 0.3, 1e-12);
    const auto points = curve({{0, 0}, {0.3, 0.5}, {0.7, 0.6}, {1, 1}});
    for (const CurvePoint& p : points) EXPECT_NEAR(*CurvePath::curveValue(p.x, points, square), p.y, 1e-12);
    // Between points: the cubic at the parameter where x is reached (x is linear in it).
    const auto segments = CurvePath::makeSegments(points, square);
    EXPECT_NEAR(*CurvePath::curveValue(0.5, points, square), 1 - bezierY(segments[1], 0.5) / 100, 1e-12);
    EXPECT_FALSE(CurvePath::curveValue(0.5, curve({{0, 0}}), square));
    EXPECT_FALSE(CurvePath::curveValue(0.5, points, CanvasSize{0, 100}));
}

TEST(HistogramShapeTest, OutlinesFromSmoothedBins) {
    EXPECT_TRUE(histogramShape({}, 256, 100).isEmpty());
    const std::vector<double> one{5};
    EXPECT_TRUE(histogramStrokeShape(one, 256, 100).isEmpty());

    const std::vector<double> zeros(256, 0.0);
    EXPECT_EQ(histogramShape(zeros, 255, 100).boundingRect().height(), 0) << "a flat area along the bottom";

    std::vector<double> spike(256, 0.0);
    spike[128] = 1000;
    const QRectF bounds = histogramStrokeShape(spike, 255, 100).boundingRect();
    EXPECT_NEAR(bounds.top(), 0, 1e-9) << "the peak reaches the top edge";
    const QPainterPath stroke = histogramStrokeShape(spike, 255, 100);
    // The outline's on-curve points: moveTo, the first line, then every third element.
    // Element 1 is the line to bin 0; bin k's point ends the cubic at element 1 + 3k.
    auto heightAt = [&](int bin) { return stroke.elementAt(1 + 3 * bin).y; };
    EXPECT_LT(heightAt(125), 100) << "widened by the 7-bin average";
    EXPECT_EQ(heightAt(124), 100);
}

} // namespace
} // namespace tw
