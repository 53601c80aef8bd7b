#include "Platform/Image/ParallelTiles.h"

#include "Platform/Image/ThreadPool.h"

#include <algorithm>

namespace tw {

namespace {

constexpr int kBandsPerThread = 8;
constexpr int kMaxBandRows = 32;
constexpr long long kMinBandPixels = 16 * 1024;

} // namespace

int bandRows(ImageSize size, int threads) {
    const int byLoad = size.height / std::max(1, threads * kBandsPerThread);
    const int byOverhead = static_cast<int>((kMinBandPixels + size.width - 1) / std::max(1, size.width));
    int rows = std::clamp(std::max(byLoad, byOverhead), 1, std::max(kMaxBandRows, byOverhead));
    // Where the overhead floor sets the bands, as many per thread: a glow's
    // half-size blur (960x540 for 15 threads) made 32 bands, so two threads
    // did a third band while the rest waited at the wave's end; 30 balance.
    const int bands = (size.height + rows - 1) / rows;
    if (rows == byOverhead && rows > byLoad && threads > 1 && bands > threads && bands % threads != 0) {
        const int balanced = bands / threads * threads;
        rows = (size.height + balanced - 1) / balanced;
    }
    // Small outputs (a glow's reduced copies) still give every thread two bands:
    // their kernels are costly per pixel, so spreading them beats the overhead floor.
    const int byThreads = (size.height + 2 * threads - 1) / std::max(1, 2 * threads);
    return std::clamp(std::min(rows, byThreads), 1, std::max(1, size.height));
}

std::vector<RowBand> cutIntoBands(std::span<const BandCut> cuts, int threads) {
    long long remaining = 0;
    for (const BandCut& cut : cuts)
        if (!cut.size.isEmpty()) remaining += static_cast<long long>(cut.size.width) * cut.size.height;
    const long long share = 2LL * std::max(1, threads);
    std::vector<RowBand> bands;
    for (std::size_t c = 0; c < cuts.size(); ++c) {
        const BandCut& cut = cuts[c];
        if (cut.size.isEmpty()) continue;
        const int alignment = std::max(1, cut.alignment);
        const auto aligned = [&](long long rows) {
            return static_cast<int>(std::max<long long>(alignment, (rows + alignment - 1) / alignment * alignment));
        };
        const int most = aligned(std::max(1, cut.rows));
        // One thread waits for no other: its bands stay whole.
        const int fewest = threads > 1 ? std::min(most, aligned(std::max(1, cut.fewestRows))) : most;
        const long long width = cut.size.width;
        for (int first = 0; first < cut.size.height;) {
            const long long wanted = (remaining + share * width - 1) / (share * width);
            const int rows = std::clamp(aligned(wanted), fewest, most);
            const int end = std::min(cut.size.height, first + rows);
            bands.push_back({static_cast<int>(c), first, end});
            remaining -= width * (end - first);
            first = end;
        }
    }
    return bands;
}

int bandThreads(int maxThreads) {
    const int concurrency = ThreadPool::shared().concurrency();
    return maxThreads > 0 ? std::min(maxThreads, concurrency) : concurrency;
}

void forEachBand(ImageSize size, int maxThreads, const std::function<void(int, int)>& band) {
    if (size.isEmpty()) return;
    const int threads = bandThreads(maxThreads);
    const int rows = bandRows(size, threads);
    const int bands = (size.height + rows - 1) / rows;
    ThreadPool::shared().run(bands, threads, [&](int index) {
        const int first = index * rows;
        band(first, std::min(size.height, first + rows));
    });
}

} // namespace tw
