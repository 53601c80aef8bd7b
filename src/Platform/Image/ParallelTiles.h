#pragma once

#include "Platform/Image/ImageTypes.h"

#include <functional>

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

} // namespace tw
