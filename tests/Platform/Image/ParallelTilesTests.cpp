#include "Platform/Image/ParallelTiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace tw {
namespace {

// The bands of a job's cuts cover each cut's rows once, top to bottom and in
// the cuts' order, start on the cut's alignment and keep within its heights.
// Bands thin out only towards the job's end, down to the cut's thinnest: the
// bands taken first keep the height their caches were tuned for, and one
// thread, which waits for no other, keeps every band whole.
TEST(ParallelTiles, cutsEveryRowOnceWithThinnerBandsOnlyTowardsTheJobsEnd) {
    struct Case {
        const char* name;
        std::vector<BandCut> cuts;
        int threads;
    };
    const Case cases[] = {
        {"one frame", {{{1920, 1080}, 9, 3, 1}}, 15},
        {"even bands for a halving that follows", {{{960, 541}, 18, 5, 2}}, 7},
        {"a large output, then a small one", {{{1920, 1080}, 19, 5, 1}, {{240, 135}, 5, 2, 1}}, 7},
        {"runs of bands, two a thread", {{{3840, 2160}, 72, 18, 2}}, 15},
        {"empty outputs among others", {{{0, 40}, 4, 1, 1}, {{64, 33}, 40, 10, 1}, {{64, 0}, 4, 1, 1}}, 3},
        {"fewer rows than a band", {{{512, 7}, 32, 8, 1}}, 15},
        {"one thread", {{{1920, 1080}, 32, 8, 1}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<RowBand> bands = cutIntoBands(c.cuts, c.threads);
        std::vector<int> nextRow(c.cuts.size(), 0);
        long long pixels = 0, thinPixels = 0, firstThin = -1;
        int lastCut = 0;
        for (std::size_t b = 0; b < bands.size(); ++b) {
            const RowBand& band = bands[b];
            ASSERT_GE(band.cut, lastCut);
            lastCut = band.cut;
            const BandCut& cut = c.cuts[static_cast<std::size_t>(band.cut)];
            ASSERT_EQ(band.firstRow, nextRow[static_cast<std::size_t>(band.cut)]);
            nextRow[static_cast<std::size_t>(band.cut)] = band.endRow;
            EXPECT_EQ(band.firstRow % cut.alignment, 0);
            const int rows = band.endRow - band.firstRow;
            ASSERT_GT(rows, 0);
            EXPECT_LE(rows, cut.rows);
            const bool last = band.endRow == cut.size.height;
            const int thinnest = c.threads > 1 ? cut.fewestRows : cut.rows;
            if (!last) {
                EXPECT_GE(rows, thinnest);
            }
            const long long area = static_cast<long long>(rows) * cut.size.width;
            pixels += area;
            if (rows < cut.rows && !last) {
                thinPixels += area;
                if (firstThin < 0) firstThin = static_cast<long long>(b);
            }
        }
        for (std::size_t i = 0; i < c.cuts.size(); ++i)
            EXPECT_EQ(nextRow[i], c.cuts[i].size.isEmpty() ? 0 : c.cuts[i].size.height) << i;
        if (c.threads == 1) {
            EXPECT_EQ(thinPixels, 0);
            continue;
        }
        // Thin bands hold at most what would give each thread two whole bands
        // (runs of bands, two a thread, thin out over the whole frame).
        const BandCut& widest = *std::find_if(c.cuts.begin(), c.cuts.end(), [](const BandCut& cut) { return !cut.size.isEmpty(); });
        EXPECT_LE(thinPixels, 2LL * c.threads * widest.rows * widest.size.width);
        if (pixels > 4LL * c.threads * widest.rows * widest.size.width) {
            ASSERT_GE(firstThin, 0) << "a long job ends in thinner bands";
            EXPECT_GT(firstThin, c.threads) << "its first bands keep their height";
        }
    }
}

} // namespace
} // namespace tw
