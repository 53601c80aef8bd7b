#include "ShakyClip.h"

#include "Stabilization/MotionEstimator.h"
#include "Stabilization/RigidFit.h"
#include "Stabilization/VisionResult.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace tw {
namespace {

VisionImageView luma(const MediaPixelBuffer& b) { return {b.planes[0].data(), b.width, b.height, b.strides[0]}; }

// Content moving 3 px right and 2 px down between two 640 × 360 frames is a
// motion of +3/360, +2/360 frame heights: the sign the solver and the plan use.
// A jolt of tens of pixels relies on the pre-alignment, which is measured at
// half size, to bring the frames within the homography's reach.
TEST(MotionEstimator, ContentMovingRightAndDownGivesPositiveShift) {
    const test::BlobScene scene(640, 360);
    for (const auto& [x, y] : {std::pair{3.0, 2.0}, std::pair{-70.0, 55.0}}) {
        SCOPED_TRACE(x);
        const MediaPixelBuffer a = scene.frame({}), b = scene.frame({x, y, 0});
        const auto m = MotionEstimator{}.estimate(luma(a), luma(b));
        ASSERT_TRUE(m);
        EXPECT_NEAR(m->dx, x / 360, 0.1 / 360);
        EXPECT_NEAR(m->dy, y / 360, 0.1 / 360);
        EXPECT_NEAR(m->dAngle, 0, 2e-4);
        EXPECT_FALSE(m->hasShape);
        EXPECT_EQ(m->dZoom, 0);
    }
}

TEST(MotionEstimator, RollKeepsTheSolversSense) {
    const test::BlobScene scene(640, 360);
    const MediaPixelBuffer a = scene.frame({}), b = scene.frame({0, 0, 0.01});
    const auto m = MotionEstimator{}.estimate(luma(a), luma(b));
    ASSERT_TRUE(m);
    EXPECT_NEAR(m->dAngle, 0.01, 5e-4);
    EXPECT_NEAR(m->dx, 0, 0.2 / 360);
    EXPECT_NEAR(m->dy, 0, 0.2 / 360);
}

// The reduction of the two answers, fed with registration results directly
// (y up, b onto a): implausible motions give no estimate.
TEST(MotionEstimator, ImplausibleAnswersGiveNoEstimate) {
    const MotionEstimator estimator;
    const double w = 640, h = 360;
    const auto rotationAbout = [&](double angle, double scale) {
        // b onto a: turn by −angle, scale by 1/scale, about the centre (y up).
        const double c = std::cos(-angle) / scale, s = std::sin(-angle) / scale;
        return ImageRegistration::Homography{{c, -s, w / 2 - c * w / 2 + s * h / 2, s, c, h / 2 - s * w / 2 - c * h / 2, 0, 0, 1}};
    };
    struct Case {
        const char* name;
        ImageRegistration::Translation t;
        ImageRegistration::Homography homography;
        bool accepted;
    };
    const Case cases[] = {
        {"small shift", {-3, 2}, {}, true},
        {"30 % shift", {-0.3 * h, 0}, {}, false},
        {"0.09 rad roll", {}, rotationAbout(0.09, 1), true},
        {"0.3 rad roll", {}, rotationAbout(0.3, 1), false},
        {"1.1 zoom", {}, rotationAbout(0, 1.1), true},
        {"1.2 zoom", {}, rotationAbout(0, 1.2), false},
        {"singular", {}, ImageRegistration::Homography{{0, 0, 0, 0, 0, 0, 0, 0, 1}}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(estimator.motion(c.t, c.homography, w, h).has_value(), c.accepted) << c.name;
    // y up to y down: b's content 3 px right, 2 px down is an alignment of (−3, +2).
    const auto m = estimator.motion({-3, 2}, {}, w, h);
    ASSERT_TRUE(m);
    EXPECT_NEAR(m->dx, 3 / h, 1e-12);
    EXPECT_NEAR(m->dy, 2 / h, 1e-12);
}

TEST(MotionEstimator, DegenerateFramesGiveNoEstimate) {
    const std::vector<std::uint8_t> pixels(640, 100);
    EXPECT_FALSE(MotionEstimator{}.estimate({pixels.data(), 640, 1, 640}, {pixels.data(), 640, 1, 640}));
    EXPECT_FALSE(MotionEstimator{}.estimate({pixels.data(), 1, 640, 1}, {pixels.data(), 1, 640, 1}));
    const std::vector<std::uint8_t> flat(640 * 360, 100);
    EXPECT_FALSE(MotionEstimator{}.estimate({flat.data(), 640, 360, 640}, {flat.data(), 640, 360, 640}));
}

TEST(RigidFit, FitsRotationAndShiftOverTheIndices) {
    const double angle = 0.05, c = std::cos(angle), s = std::sin(angle);
    std::vector<Point2> from{{0, 0}, {10, 0}, {0, 10}, {5, 7}, {100, 100}}, to;
    for (const auto& p : from) to.push_back({c * p[0] - s * p[1] + 2, s * p[0] + c * p[1] - 1});
    to[4] = {-50, 3}; // an outlier left out by the indices
    const std::vector<std::size_t> indices{0, 1, 2, 3};
    const FrameMotion m = rigidFit(from, to, indices);
    EXPECT_NEAR(m.dAngle, angle, 1e-12);
    EXPECT_NEAR(m.dx, 2, 1e-9);
    EXPECT_NEAR(m.dy, -1, 1e-9);
    const std::vector<std::size_t> one{0};
    EXPECT_EQ(rigidFit(from, to, one), FrameMotion{});
}

// Many threads resolving at once, some before the vision queue gets to it:
// the estimate is computed once and everyone sees that one value.
TEST(VisionResult, ConcurrentResolvesComputeOnceAndAgree) {
    for (int round = 0; round < 20; ++round) {
        std::atomic<int> computed{0};
        std::atomic<bool> go{false};
        VisionResult result([&]() -> std::optional<FrameMotion> {
            const int n = ++computed;
            return FrameMotion{0.01 * n, 0, 0, 0, 0, 0, false};
        });
        std::vector<std::optional<FrameMotion>> seen(16);
        std::vector<std::thread> threads;
        for (std::size_t i = 0; i < seen.size(); ++i)
            threads.emplace_back([&, i] {
                while (!go) std::this_thread::yield();
                seen[i] = result.resolve();
            });
        go = true;
        for (auto& t : threads) t.join();
        EXPECT_EQ(computed, 1);
        for (const auto& v : seen) {
            ASSERT_TRUE(v);
            EXPECT_EQ(*v, (FrameMotion{0.01, 0, 0, 0, 0, 0, false}));
        }
        EXPECT_EQ(result.resolve(), seen.front());
    }
}

TEST(VisionResult, AFailedEstimateStaysAbsent) {
    int calls = 0;
    VisionResult result([&]() -> std::optional<FrameMotion> { return ++calls, std::nullopt; });
    EXPECT_FALSE(result.resolve());
    EXPECT_FALSE(result.resolve());
    EXPECT_EQ(calls, 1);
}

} // namespace
} // namespace tw
