#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <thread>
#include <vector>

namespace tw {

// Runs `work` on every item over up to `maxThreads` threads (all cores by default)
// and gives the results in input order, whatever order they finish in.
template <typename Result, typename Item, typename Work>
std::vector<Result> parallelMap(const std::vector<Item>& items, Work work, unsigned maxThreads = 0) {
    std::vector<Result> results(items.size());
    if (items.empty()) return results;
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const std::size_t threadCount = std::min<std::size_t>(items.size(), maxThreads ? maxThreads : cores);
    std::atomic<std::size_t> next{0};
    auto drain = [&] {
        for (std::size_t i = next++; i < items.size(); i = next++) results[i] = work(items[i]);
    };
    {
        std::vector<std::jthread> helpers;
        helpers.reserve(threadCount - 1);
        for (std::size_t t = 1; t < threadCount; ++t) helpers.emplace_back(drain);
        drain();
    }
    return results;
}

} // namespace tw
