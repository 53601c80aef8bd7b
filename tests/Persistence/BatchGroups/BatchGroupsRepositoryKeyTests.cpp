/*
 * Checks that separate test-context containers resolve separate in-memory repositories that ignore
 * outdated saves, and that the shared generation counter gives concurrent callers unique, gapless
 * numbers.
 */
#include "Persistence/BatchGroups/BatchGroupsRepositoryKey.h"
#include "Persistence/BatchGroups/BatchWriteGeneration.h"
#include "Persistence/BatchGroups/InMemoryBatchGroupsRepository.h"
#include "Platform/Dependencies/DependencyValues.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <thread>
#include <vector>

namespace tw {
namespace {

TEST(BatchGroupsRepositoryKey, TestsGetAFreshEmptyRepositoryInMemory) {
    const auto first = DependencyValues(DependencyContext::test).get<BatchGroupsRepositoryKey>();
    const auto second = DependencyValues(DependencyContext::test).get<BatchGroupsRepositoryKey>();
    ASSERT_NE(dynamic_cast<InMemoryBatchGroupsRepository*>(first.get()), nullptr);
    EXPECT_NE(first, second);
    EXPECT_TRUE(first->load().empty());

    BatchGroup group;
    group.memberIDs = {UUID::random(), UUID::random()};
    // Generation 2 arrives before 1, so the late empty list must not wipe the group.
    first->save({group}, 2);
    first->save({}, 1); // stale
    EXPECT_EQ(first->load(), std::vector<BatchGroup>{group});
    EXPECT_TRUE(second->load().empty());
}

TEST(BatchWriteGeneration, NumbersEveryRequestOnceAcrossThreads) {
    constexpr int kThreads = 8, kEach = 500;
    // The counter may already have advanced in this process, so the final checks are relative to
    // this value.
    const std::uint64_t start = batchWriteGeneration().current();
    std::vector<std::vector<std::uint64_t>> taken(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&taken, t] {
            // Each thread appends only to its own inner vector, and the outer one is never
            // resized, so no lock is needed.
            for (int i = 0; i < kEach; ++i) taken[t].push_back(batchWriteGeneration().next());
        });
    }
    for (auto& thread : threads) thread.join();
    std::set<std::uint64_t> all;
    for (const auto& numbers : taken) {
        EXPECT_TRUE(std::is_sorted(numbers.begin(), numbers.end())); // rising in request order
        all.insert(numbers.begin(), numbers.end());
    }
    // The set drops duplicates: 8 × 500 = 4000 distinct values, bounded by start + 1 and start +
    // 4000, leave no repeat or gap.
    EXPECT_EQ(all.size(), std::size_t{kThreads * kEach});
    EXPECT_EQ(*all.begin(), start + 1);
    EXPECT_EQ(*all.rbegin(), start + kThreads * kEach);
}

} // namespace
} // namespace tw
