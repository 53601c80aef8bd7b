#pragma once

#include "Platform/Image/ImageTypes.h"

#include <functional>
#include <span>
#include <vector>

namespace tw {

// The one helper that tiles and threads: splits the rows of an output into bands
// and runs `band(firstRow, endRow)` for each on the shared ThreadPool, with at
// most `maxThreads` threads (0: all). Bands are small enough to balance the load
// and large enough to keep per-band overhead negligible. Kernels own no threads.
void forEachBand(ImageSize size, int maxThreads, const std::function<void(int firstRow, int endRow)>& band);

// The threads a job with `maxThreads` (0: all) gets, and the rows of each band
// forEachBand would cut an output of `size` into for that many threads; for
// callers that gather the bands of several outputs into one job.
int bandThreads(int maxThreads);
int bandRows(ImageSize size, int threads);

// One output's share of a job that cuts several into bands: bands of `rows`
// rows, thinner ones (down to `fewestRows`) where the job nears its end, every
// band starting on a multiple of `alignment`.
struct BandCut {
    ImageSize size;
    int rows = 1;
    int fewestRows = 1;
    int alignment = 1;
};
struct RowBand {
    int cut = 0; // index into the cuts
    int firstRow = 0;
    int endRow = 0;
};

// The bands of `cuts`, in their order, for a job on `threads` threads that
// takes its bands in that order. Threads finish their last bands at different
// times (a band of a glow costs more than its neighbour's, a thread another
// program held up starts late), and the others wait for the last one: so once
// what is left would give each thread about two bands, the bands shrink with
// it, and the threads finish within a thin band of each other.
std::vector<RowBand> cutIntoBands(std::span<const BandCut> cuts, int threads);

} // namespace tw
