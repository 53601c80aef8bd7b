/*
 * Tests white balance from the matrix up to rendered pixels. Temperature and tint are rounded to
 * an integer key, a matrix is probed for that key and cached, and its rows go to a single shader
 * pass together with the largest row sum. The filter tests read the shared cache, whose contents
 * outlive a single test, so they compare counts before and after instead of expecting fixed
 * numbers.
 */
#include "Rendering/Adjustments/WhiteBalanceFilter.h"
#include "Rendering/Adjustments/WhiteBalanceMatrix.h"

#include "AdjustmentTestSupport.h"

#include <cmath>

namespace tw {
namespace {

using namespace adjustments_test;
using Key = WhiteBalanceMatrix::Key;

// A key holds temperature times 100 and tint times 1000 as integers: 6500.005 becomes 650000.5 and
// rounds to 650001, and a tint of -0.0005 becomes -0.5 and rounds to -1. Values that cannot be
// held give no key at all.
TEST(WhiteBalanceMatrix, keysRoundHalvesAwayFromZeroAndRejectUnrepresentableValues) {
    EXPECT_EQ(WhiteBalanceMatrix::key(6500, 0.0004), (Key{650000, 0}));
    EXPECT_EQ(WhiteBalanceMatrix::key(6500, 0.0005), (Key{650000, 1}));
    EXPECT_EQ(WhiteBalanceMatrix::key(6500, -0.0005), (Key{650000, -1}));
    EXPECT_EQ(WhiteBalanceMatrix::key(6500.005, 0), (Key{650001, 0}));
    EXPECT_FALSE(WhiteBalanceMatrix::key(NAN, 0));
    EXPECT_FALSE(WhiteBalanceMatrix::key(6500, INFINITY));
    EXPECT_FALSE(WhiteBalanceMatrix::key(6500, 1e16)); // tint * 1000 past 2^63
}

TEST(WhiteBalanceMatrix, probesTheTemperatureAndTintFilterOnThePrimaries) {
    const auto neutral = WhiteBalanceMatrix::probe(6500, 0);
    // The matrix is indexed by column first, then row, so neutral[c][r] is what input channel c
    // adds to output channel r.
    for (std::size_t c = 0; c < 3; ++c)
        for (std::size_t r = 0; r < 3; ++r) EXPECT_NEAR(neutral[c][r], c == r ? 1.0f : 0.0f, 1e-5f);
    // A greener neutral takes green out of white: the green row sums below the others.
    const auto tinted = WhiteBalanceMatrix::probe(6500, 40);
    const auto rowSum = [&](std::size_t r) { return tinted[0][r] + tinted[1][r] + tinted[2][r]; };
    EXPECT_LT(rowSum(1), rowSum(0));
    EXPECT_LT(rowSum(1), rowSum(2));
    // Input that cannot be probed yields exactly the identity, so a bad value leaves colours
    // alone.
    EXPECT_EQ(WhiteBalanceMatrix::probe(NAN, 0), WhiteBalanceMatrix::identity());
    EXPECT_EQ(WhiteBalanceMatrix::probe(-100, 0), WhiteBalanceMatrix::identity());
    EXPECT_EQ(WhiteBalanceMatrix::probe(1e300, 0), WhiteBalanceMatrix::identity());
}

TEST(WhiteBalanceMatrix, normalisedRowsCarryTheLargestRowSum) {
    const WhiteBalanceMatrix::Matrix m{{{0.5f, 0.25f, 0.0f}, {0.25f, 0.75f, 0.125f}, {0.0f, 0.25f, 1.5f}}};
    const auto rows = WhiteBalanceMatrix::normalisedRows(m);
    // Turning columns into rows gives {0.5, 0.25, 0} first. The coefficients are not divided here;
    // the largest sum, 1.625, travels in the fourth slot of row 0, and the fourth slots of the
    // other rows stay zero.
    EXPECT_EQ(rows[0], (Float4{0.5f, 0.25f, 0.0f, 1.625f})); // row sums 0.75, 1.25, 1.625
    EXPECT_EQ(rows[1], (Float4{0.25f, 0.75f, 0.25f, 0.0f}));
    EXPECT_EQ(rows[2], (Float4{0.0f, 0.125f, 1.5f, 0.0f}));
    WhiteBalanceMatrix cache;
    const auto neutral = cache.tintRows(0);
    EXPECT_NEAR(neutral[0][0], 1.0f, 1e-5f);
    EXPECT_NEAR(neutral[0][3], 1.0f, 1e-5f);
    EXPECT_NEAR(neutral[1][1], 1.0f, 1e-5f);
}

TEST(WhiteBalanceMatrix, cachesPerKeyAndEmptiesPastItsLimit) {
    WhiteBalanceMatrix cache;
    const auto first = cache.matrix(5000, 10);
    EXPECT_EQ(cache.cachedCount(), 1u);
    // 10.0004 * 1000 rounds to 10000, the same as for 10, so no second entry appears.
    EXPECT_EQ(cache.matrix(5000, 10.0004), first); // the same key
    EXPECT_EQ(cache.cachedCount(), 1u);
    EXPECT_EQ(cache.matrix(NAN, 0), WhiteBalanceMatrix::identity());
    EXPECT_EQ(cache.cachedCount(), 1u); // no key, no entry
    // The 512 new keys join the first entry to make 513. Going past the limit clears nothing by
    // itself; the following miss empties the cache and then stores its own matrix, which leaves
    // one.
    for (int i = 1; i <= 512; ++i) cache.matrix(6500, i);
    EXPECT_EQ(cache.cachedCount(), 513u);
    cache.matrix(6500, 600); // the next miss starts afresh
    EXPECT_EQ(cache.cachedCount(), 1u);
    cache.matrix(6500, 600); // and a hit keeps it
    EXPECT_EQ(cache.cachedCount(), 1u);
}

TEST(WhiteBalanceFilter, buildsOnePassWithTheTintRowsOrTheTemperatureAlone) {
    const Image input = solid({0.5f, 0.5f, 0.5f, 1}, 5, 3);
    WhiteBalanceFilter filter;
    EXPECT_TRUE(filter.outputImage().isNull());
    filter.inputImage = input;
    // Both settings are still at their defaults here, so the filter must return its input without
    // adding a matrix to the cache.
    const std::size_t cached = WhiteBalanceMatrix::shared().cachedCount();
    EXPECT_TRUE(filter.outputImage().isSameImage(input));
    EXPECT_EQ(WhiteBalanceMatrix::shared().cachedCount(), cached); // nothing probed

    filter.temperature = 0.5;
    Image out = filter.outputImage();
    EXPECT_EQ(out.node().name, "white_balance_fragment");
    EXPECT_EQ(out.size(), input.size());
    // With no tint the rows are the identity with a scale of 1, and the second value of params is
    // 0. It becomes 1 once a tint is set, as checked further down.
    EXPECT_EQ(param<Float4>(out, "row0"), (Float4{1, 0, 0, 1}));
    EXPECT_EQ(param<Float4>(out, "row1"), (Float4{0, 1, 0, 0}));
    EXPECT_EQ(param<Float4>(out, "row2"), (Float4{0, 0, 1, 0}));
    EXPECT_EQ(param<Float4>(out, "params"), (Float4{0.5f, 0, 0, 0}));

    filter.temperature = 0;
    filter.tint = 30;
    filter.outputPixelFormat = PixelFormat::rgba16Float;
    out = filter.outputImage();
    const auto rows = WhiteBalanceMatrix::shared().tintRows(30);
    EXPECT_EQ(param<Float4>(out, "row0"), rows[0]);
    EXPECT_EQ(param<Float4>(out, "row2"), rows[2]);
    EXPECT_EQ(param<Float4>(out, "params"), (Float4{0, 1, 0, 0}));
    EXPECT_EQ(out.node().format, PixelFormat::rgba16Float);

    // None of these tints has a valid key: two are not finite and 1e300 * 1000 does not fit in 64
    // bits. With the temperature back at 0, the input comes back as it was.
    for (const double bad : {double(NAN), double(INFINITY), 1e300}) {
        filter.tint = bad;
        EXPECT_TRUE(filter.outputImage().isSameImage(input));
    }
}

TEST(WhiteBalanceFilter, warmerRaisesRedOverBlueAndTheTintKeepsWhiteInRange) {
    const Image grey = solid({0.4f, 0.4f, 0.4f, 1});
    WhiteBalanceFilter filter;
    filter.inputImage = grey;
    filter.temperature = 1.0;
    const Float4 warm = pixelAt(render(filter.outputImage()), 1, 1);
    // A temperature of 1 puts red over blue by 2^0.6, about 1.52. Testing the ratio leaves the
    // overall scale to the luminance check that follows.
    EXPECT_NEAR(warm[0] / warm[2], std::exp2(0.6f), 1e-4f);
    EXPECT_NEAR(luma(warm), 0.4f, 1e-5f); // the grey keeps its luminance
    filter.temperature = -1.0;
    const Float4 cool = pixelAt(render(filter.outputImage()), 1, 1);
    EXPECT_LT(cool[0], cool[2]);

    filter.temperature = 0;
    filter.tint = 90;
    // White turns into the three row sums of the matrix, so it is the input that shows whether
    // scaling by the largest sum holds the brightest channel at 1.
    filter.inputImage = solid({1, 1, 1, 1});
    const Float4 white = pixelAt(render(filter.outputImage()), 1, 1);
    EXPECT_LT(white[1], white[0]); // a magenta cast
    EXPECT_LE(std::max({white[0], white[1], white[2]}), 1.0f + 1e-5f);
    EXPECT_EQ(white[3], 1.0f);
}

} // namespace
} // namespace tw
