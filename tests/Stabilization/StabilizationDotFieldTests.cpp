/*
 * Feeds a dot field with synthetic scan frames and checks how dots are born, follow their points,
 * survive short losses and are removed. The picture and its tracked points move together by a
 * known amount per frame, so correct dot positions follow from the frame index. The field keeps
 * state from one update to the next, so the tests feed frames in rising order and warm it up
 * before testing an event. Points that disagree with the scene are added or removed frame by
 * frame.
 */
#include "MovingTexture.h"

#include "Stabilization/StabilizationDotField.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace tw {
namespace {

constexpr int kFieldWidth = 320, kFieldHeight = 180;

// A scene panning by (vx, vy) pixels a frame: a grid of tracked points moving
// with the texture under them, plus any extra points a test adds.
struct PanningScene {
    test::MovingTexture texture{kFieldWidth, kFieldHeight};
    float vx = 1, vy = 0;
    std::int64_t frameCount = 30;

    // Builds frame `index` from scratch, so frames can be made in any order. keepPoints limits
    // only the grid, and the extra points are appended after that limit.
    StabilizationScanFrame frame(std::int64_t index, std::size_t keepPoints = SIZE_MAX,
                                 std::vector<StabilizationScanPoint> extra = {}) const {
        StabilizationScanFrame f;
        const float sx = vx * static_cast<float>(index), sy = vy * static_cast<float>(index);
        f.image = std::make_shared<MediaPixelBuffer>(texture.frame(sx, sy));
        f.size = {kFieldWidth, kFieldHeight};
        f.frameIndex = index;
        f.frameCount = frameCount;
        // Ids follow the grid position, so a point keeps its id from frame to frame. A smaller
        // keepPoints keeps the lowest ids, as though the later tracks had been lost.
        std::int64_t id = 0;
        for (int gy = 20; gy < kFieldHeight - 20; gy += 12)
            for (int gx = 20; gx < kFieldWidth - 40; gx += 12, ++id) {
                if (f.points.size() >= keepPoints) break;
                const float x = static_cast<float>(gx) + sx, y = static_cast<float>(gy) + sy;
                // The index doubles as the age, as though the points had been tracked since the
                // start.
                f.points.push_back({id, x, y, vx, vy, 0.5f, index, 0.5f, 0.1f, 0.1f});
            }
        for (auto& p : extra) f.points.push_back(p);
        return f;
    }
};

TEST(StabilizationDotField, FrameCountsFollowTheFrameRate) {
    const StabilizationDotField at30(30);
    EXPECT_EQ(at30.carryFrames(), 30);
    EXPECT_EQ(at30.fastCarryFrames(), 5);
    EXPECT_EQ(at30.recentFrames(), 10);
    EXPECT_EQ(at30.frameIndex(), -1);
    const StabilizationDotField slow(0.2); // clamped to one frame a second
    // At one frame a second the counts would shrink to almost nothing, so lower limits of 2, 2 and
    // 4 frames take over.
    EXPECT_EQ(slow.carryFrames(), 2);
    EXPECT_EQ(slow.fastCarryFrames(), 2);
    EXPECT_EQ(slow.recentFrames(), 4);
}

TEST(StabilizationDotField, DotsAppearAndKeepFollowingTheirPoints) {
    const PanningScene scene;
    StabilizationDotField field(30);
    // Remembers which point each dot was first seen on; a dot that changed points later would fail
    // the check below.
    std::map<std::int64_t, std::int64_t> pointOfDot;
    for (std::int64_t i = 1; i <= 25; ++i) {
        const auto frame = scene.frame(i);
        field.update(frame);
        for (const auto& d : field.dots()) {
            ASSERT_TRUE(d.pointID);
            const auto& p = *std::find_if(frame.points.begin(), frame.points.end(), [&](const auto& q) { return q.id == *d.pointID; });
            EXPECT_NEAR(d.x, p.x + d.offsetX, 1e-4);
            if (const auto known = pointOfDot.find(d.id); known != pointOfDot.end()) {
                EXPECT_EQ(known->second, *d.pointID);
            }
            pointOfDot[d.id] = *d.pointID;
        }
    }
    EXPECT_GT(field.dots().size(), 50u);
    ASSERT_TRUE(field.sceneStep());
    // Exact equality is possible because the grid points all report the same motion.
    EXPECT_EQ(*field.sceneStep(), (std::pair{1.0f, 0.0f}));
}

TEST(StabilizationDotField, ADotRidesOverAShortLossOfItsPoint) {
    const PanningScene scene;
    StabilizationDotField field(30);
    for (std::int64_t i = 1; i <= 20; ++i) field.update(scene.frame(i));
    ASSERT_FALSE(field.dots().empty());
    // A copy, because the next update changes the list of dots. Its position at frame 20 is the
    // base for the distance checked later.
    const auto dot = field.dots().front();
    const std::int64_t point = *dot.pointID;
    auto dropped = [&](std::int64_t i) {
        auto f = scene.frame(i);
        // Removes only the track; the texture still moves under the dot, so the picture can carry
        // it.
        std::erase_if(f.points, [&](const auto& p) { return p.id == point; });
        return f;
    };
    auto find = [&]() -> std::optional<StabilizationDotField::Dot> {
        for (const auto& d : field.dots())
            if (d.id == dot.id) return d;
        return std::nullopt;
    };
    field.update(dropped(21));
    field.update(dropped(22));
    const auto carried = find();
    ASSERT_TRUE(carried);
    EXPECT_FALSE(carried->pointID);
    // Two frames at 1 px each should take it 2 px to the right.
    EXPECT_NEAR(carried->x, dot.x + 2, 0.75); // it moved with the picture
    field.update(scene.frame(23));
    const auto back = find();
    ASSERT_TRUE(back);
    // The dot returns to the same point instead of being replaced by a new one, and its loss
    // counter starts again.
    EXPECT_EQ(back->pointID, point);
    EXPECT_EQ(back->detachedFrames, 0);
}

TEST(StabilizationDotField, SceneStepNeedsTwelveTrackedPoints) {
    const PanningScene scene;
    StabilizationDotField field(30);
    field.update(scene.frame(1, 11));
    EXPECT_FALSE(field.sceneStep());
    field.update(scene.frame(2, 12));
    EXPECT_TRUE(field.sceneStep());
}

TEST(StabilizationDotField, ASceneLossClearsEverything) {
    const PanningScene scene;
    StabilizationDotField field(30);
    for (std::int64_t i = 1; i <= 20; ++i) field.update(scene.frame(i));
    ASSERT_FALSE(field.dots().empty());
    // Eleven points are also one short of the twelve a scene step needs, so the step disappears
    // along with the dots.
    field.update(scene.frame(21, 11)); // 11 of over 300 points survive
    EXPECT_TRUE(field.dots().empty());
    EXPECT_TRUE(field.endingDots().empty());
    EXPECT_FALSE(field.sceneStep());
    field.update(scene.frame(22));
    EXPECT_TRUE(field.dots().empty()); // the field refills only after a pause
}

TEST(StabilizationDotField, ADotThatSitsStillWhileTheSceneMovesBansItsCell) {
    const PanningScene scene;
    StabilizationDotField field(30);
    // The id lies outside the grid's ids, and the zero velocity contradicts the 1 px a frame of
    // everything around it.
    const StabilizationScanPoint still{9999, 300.5f, 90.5f, 0, 0, 0.5f, 1, 1.0f, 0.1f, 0.1f};
    const std::int64_t cell = StabilizationDotField::banCellIndex(still.x, still.y, kFieldWidth, kFieldHeight);
    bool followed = false;
    for (std::int64_t i = 1; i <= 40; ++i) {
        auto p = still;
        p.age = i;
        field.update(scene.frame(i, SIZE_MAX, {p}));
        for (const auto& d : field.dots()) {
            if (d.pointID == 9999) followed = true;
            // Tests every dot, not just the one on the still point, since grid points also drift
            // through this area: one passes x = 300 at frame 28.
            if (field.banned().contains(cell)) {
                EXPECT_NE(StabilizationDotField::banCellIndex(d.x, d.y, kFieldWidth, kFieldHeight), cell) << i;
            }
        }
    }
    // Shows that a dot did sit on the still point at some time, so the ban is not credited to a
    // point that was never used.
    EXPECT_TRUE(followed);
    EXPECT_TRUE(field.banned().contains(cell));
}

TEST(StabilizationDotField, DotsNearTheEdgeAreNotLive) {
    PanningScene scene;
    // With the scene at rest, the two added points move just like the rest, which leaves their
    // place near the edge as what sets them apart.
    scene.vx = 0;
    StabilizationDotField field(30);
    for (std::int64_t i = 1; i <= 20; ++i) {
        // One point is too close to the left edge (1.5 px), the other to the top (1.9 px); both
        // are inside the 2 px border.
        field.update(scene.frame(i, SIZE_MAX, {{5000, 1.5f, 90.5f, 0, 0, 0.5f, i, 1.0f, 0.1f, 0.1f},
                                               {5001, 10.5f, 1.9f, 0, 0, 0.5f, i, 1.0f, 0.1f, 0.1f}}));
        for (const auto& d : field.dots()) {
            EXPECT_TRUE(d.x > 2 && d.x < kFieldWidth - 2 && d.y > 2 && d.y < kFieldHeight - 2) << d.x << ", " << d.y;
            EXPECT_TRUE(d.pointID != 5000 && d.pointID != 5001);
        }
    }
    // Without dots the checks in the loop would pass without testing anything.
    EXPECT_FALSE(field.dots().empty());
}

} // namespace
} // namespace tw
