#include "Platform/Image/ParallelTiles.h"

#include "Platform/Image/ThreadPool.h"

#include <algorithm>

namespace tw {

namespace {

constexpr int kBandsPerThread = 8;
constexpr int kMaxBandRows = 32;
constexpr long long kMinBandPixels = 16 * 1024;

int bandRows(ImageSize size, int threads) {
    const int byLoad = size.height / std::max(1, threads * kBandsPerThread);
    const int byOverhead = static_cast<int>((kMinBandPixels + size.width - 1) / std::max(1, size.width));
    return std::clamp(std::max(byLoad, byOverhead), 1, std::max(kMaxBandRows, byOverhead));
}

} // namespace

void forEachBand(ImageSize size, int maxThreads, const std::function<void(int, int)>& band) {
    if (size.isEmpty()) return;
    auto& pool = ThreadPool::shared();
    const int threads = maxThreads > 0 ? std::min(maxThreads, pool.concurrency()) : pool.concurrency();
    const int rows = bandRows(size, threads);
    const int bands = (size.height + rows - 1) / rows;
    pool.run(bands, threads, [&](int index) {
        const int first = index * rows;
        band(first, std::min(size.height, first + rows));
    });
}

} // namespace tw
