/*
 * Checks that the pool hands a released frame buffer to the next request of the same size, lets
 * idle ones expire and copes with buffers that outlive it. A buffer goes back when its last
 * shared_ptr is gone, so the tests use scopes and resets to choose that moment.
 */
#include "Video/SourceFramePool.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

namespace tw {
namespace {

using namespace std::chrono_literals;

// The expiry runs on the pool's own thread; the wait is bounded, not timed.
bool eventually(const std::function<bool()>& done) {
    const auto limit = std::chrono::steady_clock::now() + 10s;
    while (!done()) {
        if (std::chrono::steady_clock::now() > limit) return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

TEST(SourceFramePoolTest, AFrameOfTheSameSizeTakesTheBufferTheLastOneLeft) {
    // An hour is far longer than the test, so expiry can't empty the pool midway.
    const auto pool = std::make_shared<SourceFramePool>(1h);
    const PixelBuffer* first = nullptr;
    {
        auto buffer = pool->acquire(64, 32);
        ASSERT_EQ(buffer->rgba.size(), 64u * 32u * 4u);
        first = buffer.get();
        const std::shared_ptr<const PixelBuffer> shown = buffer;  // as an image holds it
        buffer.reset();
        EXPECT_EQ(pool->idleCount(), 0u) << "still held by the image";
    }
    EXPECT_EQ(pool->idleCount(), 1u);
    // 32x64 needs as many floats as 64x32, so this shows that width and height are matched, not
    // just the buffer's length.
    const auto other = pool->acquire(32, 64);
    EXPECT_NE(other.get(), first) << "another size never takes it";
    const auto again = pool->acquire(64, 32);
    EXPECT_EQ(again.get(), first);
    EXPECT_EQ(pool->idleCount(), 0u);
}

TEST(SourceFramePoolTest, IdleBuffersAreFreedAfterTheirLifetimeAndAtMostAFewAreKept) {
    const auto pool = std::make_shared<SourceFramePool>(20ms);
    { auto buffer = pool->acquire(16, 16); }
    EXPECT_TRUE(eventually([&] { return pool->idleCount() == 0; })) << "a paused player keeps nothing";

    const auto kept = std::make_shared<SourceFramePool>(1h);
    {
        std::vector<std::shared_ptr<PixelBuffer>> many;
        for (int i = 0; i < 10; ++i) many.push_back(kept->acquire(8, 8));
    }
    // Ten buffers come back at once and no more than four may stay, which bounds the memory held
    // after a burst.
    EXPECT_LE(kept->idleCount(), 4u);
    EXPECT_GE(kept->idleCount(), 1u);
}

TEST(SourceFramePoolTest, ABufferLetGoAfterItsPoolIsSimplyFreed) {
    auto pool = std::make_shared<SourceFramePool>(1h);
    auto buffer = pool->acquire(8, 8);
    pool.reset();
    buffer->rgba[0] = 1.0f;
    buffer.reset();  // the sanitizer build sees any use of the pool here
}

} // namespace
} // namespace tw
