#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/View/StabilizationScanPacer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tw::test {
namespace {

std::vector<StabilizationScanEntry> entries(std::int64_t first, std::int64_t count, MediaSize size = {320, 180}) {
    std::vector<StabilizationScanEntry> list;
    for (std::int64_t i = first; i < first + count; ++i) list.push_back({i, 100, std::nullopt, {size, {}, {}}});
    return list;
}

// Ticks at 60 Hz from `from` for `seconds`; the indices shown.
std::vector<std::int64_t> run(StabilizationScanPacer& pacer, double from, double seconds) {
    std::vector<std::int64_t> shown;
    for (int tick = 0; tick < static_cast<int>(std::lround(seconds * 60)); ++tick)
        if (pacer.present(from + tick / 60.0)) shown.push_back(pacer.current()->index);
    return shown;
}

TEST(StabilizationScanPacer, WaitsForAReserveAndUsesSixteenByNineUntilThen) {
    StabilizationScanPacer pacer;
    pacer.reset(0);
    EXPECT_EQ(pacer.lag(), 20);
    pacer.enqueue(entries(0, 7), 0); // the reserve is rate / 4 = 7.5
    EXPECT_FALSE(pacer.present(0));
    EXPECT_EQ(pacer.frameSize(), (MediaSize{16, 9}));
    pacer.enqueue(entries(7, 1), 0);
    ASSERT_TRUE(pacer.present(0));
    EXPECT_EQ(pacer.current()->index, 0);
    EXPECT_EQ(pacer.frameSize(), (MediaSize{320, 180}));
    EXPECT_DOUBLE_EQ(pacer.dim(), 0.02);
    // An entry without a size leaves the proportions alone.
    pacer.enqueue(entries(8, 20, {0, 0}), 0);
    run(pacer, 1, 2);
    EXPECT_EQ(pacer.frameSize(), (MediaSize{320, 180}));
    EXPECT_DOUBLE_EQ(pacer.dim(), StabilizationScanPacer::maximumDim);
}

TEST(StabilizationScanPacer, ASmallReserveSlowsTheReplayAndABurstSpeedsItUpToThirtyShown) {
    StabilizationScanPacer slow;
    slow.reset(0);
    slow.enqueue(entries(0, 8), 0);
    run(slow, 0, 0.1);
    ASSERT_TRUE(slow.pace());
    EXPECT_LT(*slow.pace(), slow.rate()) << "8 waiting at 30 a second is under half a second's worth";

    StabilizationScanPacer burst;
    burst.reset(0);
    burst.enqueue(entries(0, 150), 0);
    const auto shown = run(burst, 0, 1);
    EXPECT_GE(shown.size(), 29u);
    EXPECT_LE(shown.size(), 31u);
    EXPECT_GT(shown.back(), 40) << "surplus entries are skipped";
    EXPECT_LE(*burst.pace(), 1.6 * burst.rate() + 1e-9);
    for (std::size_t i = 1; i < shown.size(); ++i) EXPECT_GT(shown[i], shown[i - 1]);
}

TEST(StabilizationScanPacer, ArrivalsSetTheRateAndTheQueueKeepsTheNewest150) {
    StabilizationScanPacer pacer;
    pacer.reset(0);
    pacer.enqueue(entries(0, 10), 0);
    pacer.enqueue(entries(10, 10), 0); // the same moment: no measurement
    EXPECT_DOUBLE_EQ(pacer.rate(), 30);
    pacer.enqueue(entries(20, 10), 0.5);
    EXPECT_NEAR(pacer.rate(), 30 + (1 - std::exp(-0.5)) * (20 - 30), 1e-9);
    pacer.enqueue(entries(30, 190), 0.51);
    EXPECT_EQ(pacer.queued(), StabilizationScanPacer::queueLimit);
    EXPECT_GT(pacer.lag(), 20);
    EXPECT_LE(pacer.lag(), 60);
    ASSERT_TRUE(pacer.present(1));
    EXPECT_GE(pacer.current()->index, 70) << "the oldest were dropped";
}

TEST(StabilizationScanPacer, TheFlashNeedsAShownEntryMotionAndNearlyEveryFrame) {
    struct Case {
        const char* name;
        bool show;
        bool reduceMotion;
        std::int64_t newest, count;
        double delay;
    };
    for (const Case& c : {Case{"covered", true, false, 96, 100, 0.3}, Case{"cut short", true, false, 95, 100, 0},
                          Case{"nothing shown", false, false, 99, 100, 0},
                          Case{"reduce motion", true, true, 99, 100, 0},
                          Case{"no frame count", true, false, 10, 0, 0}}) {
        StabilizationScanPacer pacer;
        pacer.reset(0);
        pacer.batchDone(c.newest, c.count);
        if (c.show) {
            pacer.enqueue(entries(0, 10), 0);
            ASSERT_TRUE(pacer.present(0)) << c.name;
        }
        EXPECT_DOUBLE_EQ(pacer.beginFinish(1, c.reduceMotion), c.delay) << c.name;
        EXPECT_EQ(pacer.isFinishing(), c.delay > 0) << c.name;
        if (c.delay > 0) {
            EXPECT_DOUBLE_EQ(pacer.beginFinish(2, false), 0) << "only once";
        }
    }
}

TEST(StabilizationScanPacer, TheFlashGlowsAndFadesWithinThreeQuartersOfASecond) {
    StabilizationScanPacer pacer;
    pacer.reset(0);
    EXPECT_FALSE(pacer.finishLook(0));
    pacer.batchDone(99, 100);
    pacer.enqueue(entries(0, 10), 0);
    pacer.present(0);
    ASSERT_GT(pacer.beginFinish(10, false), 0);
    for (auto [t, glow, fade] : {std::tuple{0.0, 0.5, 1.0}, {0.25, 0.5 * std::exp(-1.75), 1.0},
                                 {0.5, 0.5 * std::exp(-3.5), 0.5}, {0.75, 0.5 * std::exp(-5.25), 0.0},
                                 {2.0, 0.5 * std::exp(-14.0), 0.0}}) {
        const auto look = pacer.finishLook(10 + t);
        ASSERT_TRUE(look);
        EXPECT_NEAR(look->glow, glow, 1e-9) << t;
        EXPECT_NEAR(look->fade, fade, 1e-9) << t;
    }
}

} // namespace
} // namespace tw::test
