#include "Features/TabBar/ProjectsTab/PanelView/View/CurveCanvasInteraction.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tw {
namespace {

// A 216-point canvas: the inner area is 200 x 200 from (8, 8), so a point at
// (x, y) is drawn at (8 + 200 x, 8 + 200 (1 - y)).
constexpr CanvasSize canvas{216, 216};

CanvasPoint at(double x, double y) { return {8 + 200 * x, 8 + 200 * (1 - y)}; }

class CurveCanvasInteractionTest : public ::testing::Test {
protected:
    CurveCanvasInteractionTest()
        : interaction({}, {[this] { return points; },
                           [this](std::vector<CurvePoint> p) {
                               points = std::move(p);
                               ++writes;
                           },
                           [this](std::optional<UUID> id) { dragged.push_back(id); },
                           [this] { log.push_back("start"); }, [this] { log.push_back("end"); }}) {}

    void setCurve(std::initializer_list<std::pair<double, double>> xy) {
        points.clear();
        for (auto [x, y] : xy) points.emplace_back(x, y);
    }

    // A drag from `start` through offsets, at 10 ms a step; `speed` sets the
    // predicted travel (speed / 4 points ahead, along x).
    void change(CanvasPoint start, CanvasPoint location, double speed = 0) {
        time += 0.01;
        interaction.changed({start, location, {location.x + speed / 4, location.y}, time}, canvas);
    }
    void end(CanvasPoint start, CanvasPoint location) { interaction.ended({start, location, location, time}); }
    void tap(CanvasPoint p) {
        change(p, p);
        end(p, p);
    }

    std::vector<CurvePoint> points;
    int writes = 0;
    std::vector<std::optional<UUID>> dragged;
    std::vector<std::string> log;
    double time = 0;
    CurveCanvasInteraction interaction;
};

TEST_F(CurveCanvasInteractionTest, TakesTheNearestPointWithinReach) {
    setCurve({{0, 0}, {0.5, 0.5}, {1, 1}});
    const CanvasSize inner{200, 200};
    const CanvasPoint middle = at(0.5, 0.5);
    EXPECT_EQ(interaction.hitTest({middle.x + 22, middle.y}, inner), points[1].id);
    EXPECT_FALSE(interaction.hitTest({middle.x + 22.01, middle.y}, inner));

    setCurve({{0.4, 0.5}, {0.6, 0.5}});
    const CanvasPoint between = at(0.5, 0.5); // 20 points from each
    EXPECT_EQ(interaction.hitTest(between, inner), points[0].id) << "a tie keeps the earlier point";
}

TEST_F(CurveCanvasInteractionTest, PointDragIsBracketedAndFine) {
    setCurve({{0, 0}, {0.5, 0.5}, {1, 1}});
    const UUID id = points[1].id;
    const CanvasPoint start = at(0.5, 0.5);
    change(start, start);
    EXPECT_EQ(writes, 0) << "touch-down takes the point without moving it";
    change(start, {start.x + 10, start.y - 10}); // slow: 0.4 of the travel
    EXPECT_NEAR(points[1].x, 0.5 + 10 * 0.4 / 200, 1e-12);
    EXPECT_NEAR(points[1].y, 0.5 + 10 * 0.4 / 200, 1e-12);
    end(start, {start.x + 10, start.y - 10});
    EXPECT_EQ(log, (std::vector<std::string>{"start", "end"}));
    EXPECT_EQ(dragged, (std::vector<std::optional<UUID>>{id, std::nullopt}));
    EXPECT_EQ(writes, 1) << "one write per move step";
}

TEST_F(CurveCanvasInteractionTest, FastDragPassesTheFullTravel) {
    setCurve({{0, 0}, {0.5, 0.5}, {1, 1}});
    const CanvasPoint start = at(0.5, 0.5);
    change(start, start);
    // A sample of 4800 smooths to 1200 at once (weight 0.25): the coarse gain.
    change(start, {start.x + 10, start.y}, 4800);
    EXPECT_NEAR(points[1].x, 0.5 + 10.0 / 200, 1e-12);
    EXPECT_NEAR(interaction.drag()->smoothedSpeed, 1200, 1e-9);
}

TEST_F(CurveCanvasInteractionTest, EndsStayAtTheEdgesAndInnerPointsKeepTheirSpacing) {
    setCurve({{0, 0}, {0.5, 0.5}, {1, 1}});
    const CanvasPoint first = at(0, 0);
    change(first, first);
    change(first, {first.x + 40, first.y - 60}, 4800);
    end(first, {first.x + 40, first.y - 60});
    EXPECT_EQ(points[0].x, 0);
    EXPECT_NEAR(points[0].y, 60.0 / 200, 1e-12);

    const CanvasPoint middle = at(0.5, 0.5);
    change(middle, middle);
    change(middle, {middle.x + 400, middle.y}, 4800);
    EXPECT_NEAR(points[1].x, 0.99, 1e-12);
    // Pushing on against the limit builds up no overshoot: the first step back moves at once.
    change(middle, {middle.x + 390, middle.y}, 4800);
    EXPECT_NEAR(points[1].x, 0.99 - 10.0 / 200, 1e-12);
    change(middle, {middle.x - 800, middle.y - 800}, 4800);
    EXPECT_NEAR(points[1].x, 0.01, 1e-12);
    EXPECT_EQ(points[1].y, 1);
}

TEST_F(CurveCanvasInteractionTest, MovingFromAnEmptyPlaceInsertsOnTheCurve) {
    setCurve({{0, 0}, {1, 1}});
    const CanvasPoint empty{8 + 200 * 0.25, 30}; // the touch's height is not used
    change(empty, empty);
    EXPECT_TRUE(interaction.pendingInsertStart());
    change(empty, {empty.x + 3, empty.y});
    EXPECT_EQ(points.size(), 2u) << "less than the tap slop";
    change(empty, {empty.x + 4, empty.y});
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(points[1].x, 0.25);
    EXPECT_NEAR(points[1].y, 0.25, 1e-12);
    EXPECT_EQ(log, (std::vector<std::string>{"start"}));
    EXPECT_EQ(dragged.back(), points[1].id);
}

TEST_F(CurveCanvasInteractionTest, InsertionNeedsRoomAndAnEmptyCurveInsertsOnTheDiagonal) {
    setCurve({{0, 0}, {0.5, 0.5}, {1, 1}});
    const CanvasSize inner{200, 200};
    EXPECT_FALSE(interaction.insert({8 + 200 * 0.01, 100}, inner));
    EXPECT_FALSE(interaction.insert({8 + 200 * 0.995, 100}, inner));
    EXPECT_FALSE(interaction.insert({8 + 200 * 0.505, 100}, inner)) << "within 0.01 of a point";
    EXPECT_EQ(writes, 0);

    points.clear();
    const CanvasPoint p{8 + 200 * 0.7, 20};
    change(p, p);
    change(p, {p.x, p.y + 4});
    ASSERT_EQ(points.size(), 1u);
    EXPECT_NEAR(points[0].y, 0.7, 1e-12);
}

TEST_F(CurveCanvasInteractionTest, DoubleTapRemovesInnerPointsOnly) {
    setCurve({{0, 0}, {0.5, 0.6}, {1, 1}});
    const CanvasPoint middle = at(0.5, 0.6);
    tap(middle);
    time += 0.38; // 0.39 s after the first tap's end: too slow
    tap(middle);
    EXPECT_EQ(points.size(), 3u);
    time += 0.29;
    tap(middle);
    EXPECT_EQ(points.size(), 2u);

    const CanvasPoint end = at(1, 1);
    tap(end);
    tap(end);
    EXPECT_EQ(points.size(), 2u) << "the ends stay";
}

TEST_F(CurveCanvasInteractionTest, ADragThatReturnsToItsStartIsNoTap) {
    setCurve({{0, 0}, {0.5, 0.6}, {1, 1}});
    const CanvasPoint middle = at(0.5, 0.6);
    tap(middle);
    change(middle, middle);
    change(middle, {middle.x + 8, middle.y});
    change(middle, middle);
    end(middle, middle);
    tap(middle);
    EXPECT_EQ(points.size(), 3u);
}

TEST_F(CurveCanvasInteractionTest, TapOnEmptySpaceAndTinyCanvasesChangeNothing) {
    setCurve({{0, 0}, {1, 1}});
    tap({100, 30});
    EXPECT_FALSE(interaction.pendingInsertStart());
    interaction.changed({{5, 5}, {5, 5}, {5, 5}, 1}, CanvasSize{16, 100});
    EXPECT_FALSE(interaction.pendingInsertStart());
    EXPECT_EQ(writes, 0);
    EXPECT_TRUE(log.empty());
}

} // namespace
} // namespace tw
