#include "Platform/Collections/BoundedHandOff.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace tw {
namespace {

TEST(BoundedHandOffTest, AClosedStreamHandsOverEverythingPutBeforeTheClose) {
    BoundedHandOff<int> handOff(2);
    std::jthread producer([&] {
        for (int i = 0; i < 50; ++i) ASSERT_TRUE(handOff.put(i));
        handOff.close();
    });
    std::vector<int> taken;
    while (auto item = handOff.take()) taken.push_back(*item);
    ASSERT_EQ(taken.size(), 50u);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(taken[static_cast<std::size_t>(i)], i);
    EXPECT_TRUE(handOff.closed());
    EXPECT_FALSE(handOff.put(99)) << "nothing is taken in after the end";
}

TEST(BoundedHandOffTest, AbortingDropsWhatWaitsAndFreesABlockedProducer) {
    BoundedHandOff<int> handOff(1);
    ASSERT_TRUE(handOff.put(1));
    bool secondPut = true;
    std::jthread producer([&] { secondPut = handOff.put(2); }); // blocks: the hand-off is full
    handOff.abort();
    producer.join();
    EXPECT_FALSE(secondPut);
    EXPECT_FALSE(handOff.take()) << "an aborted stream hands over nothing, not even what waited";
    EXPECT_FALSE(handOff.closed());
    handOff.close();
    EXPECT_FALSE(handOff.closed()) << "the first end stands";
}

} // namespace
} // namespace tw
