#include "Platform/Collections/KeptThreads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <stdexcept>
#include <thread>

namespace tw {
namespace {

TEST(KeptThreadsTest, WorkRunOneAfterAnotherReusesOneThread) {
    KeptThreads threads;
    std::thread::id first, second;
    threads.run([&] { first = std::this_thread::get_id(); }).get();
    threads.run([&] { second = std::this_thread::get_id(); }).get();
    EXPECT_EQ(first, second);
    EXPECT_NE(first, std::this_thread::get_id());
    EXPECT_EQ(threads.threadCount(), 1u);
}

// Work that is busy when more arrives must not hold the newcomer back: two
// pieces that each wait for the other would otherwise never finish.
TEST(KeptThreadsTest, WorkStartedWhileOtherWorkRunsGetsAThreadOfItsOwn) {
    KeptThreads threads;
    std::promise<void> firstStarted, secondStarted;
    auto a = threads.run([&] {
        firstStarted.set_value();
        secondStarted.get_future().wait();
    });
    auto b = threads.run([&] {
        firstStarted.get_future().wait();
        secondStarted.set_value();
    });
    EXPECT_EQ(b.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_EQ(a.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_EQ(threads.threadCount(), 2u);
    threads.run([] {}).get();
    EXPECT_EQ(threads.threadCount(), 2u) << "an idle kept thread takes the next work";
}

TEST(KeptThreadsTest, AnExceptionReachesTheCallerAndTheThreadServesOn) {
    KeptThreads threads;
    auto failed = threads.run([] { throw std::runtime_error("no"); });
    EXPECT_THROW(failed.get(), std::runtime_error);
    std::atomic<bool> ran{false};
    threads.run([&] { ran = true; }).get();
    EXPECT_TRUE(ran);
}

TEST(KeptThreadsTest, DestroyingWaitsForWorkAlreadyStarted) {
    std::atomic<bool> finished{false};
    {
        KeptThreads threads;
        std::promise<void> started;
        (void)threads.run([&] {
            started.set_value();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            finished = true;
        });
        started.get_future().wait();
    }
    EXPECT_TRUE(finished);
}

} // namespace
} // namespace tw
