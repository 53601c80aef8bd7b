#include "Features/TabBar/ProjectsTab/PanelView/Domain/ColorHistogram.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <tuple>
#include <vector>

namespace tw {
namespace {

PixelBuffer filled(int width, int height, float r, float g, float b, float a = 1.0f) {
    PixelBuffer pixels(width, height);
    for (std::size_t i = 0; i < pixels.rgba.size(); i += 4) {
        pixels.rgba[i] = r;
        pixels.rgba[i + 1] = g;
        pixels.rgba[i + 2] = b;
        pixels.rgba[i + 3] = a;
    }
    return pixels;
}

std::vector<double> bins(std::initializer_list<std::pair<std::size_t, double>> set) {
    std::vector<double> out(ColorHistogram::binCount, 0.0);
    for (auto [i, v] : set) out[i] = v;
    return out;
}

std::vector<double> asVector(std::span<const double> s) { return {s.begin(), s.end()}; }

TEST(ColorHistogramTest, SampledSizeFitsTheLongerSideAndNeverEnlarges) {
    const std::vector<std::tuple<int, int, int, int>> cases{
        {200, 100, 200, 100}, {4000, 3000, 340, 255}, {1920, 1080, 340, 191}, {1080, 1920, 191, 340},
        {10000, 20, 340, 0},  {340, 340, 340, 340},  {341, 341, 340, 340},
        // A float scale truncates these to 339 on the longer side.
        {3000, 4000, 255, 340}, {1366, 17, 340, 4},
    };
    for (const auto& [w, h, ew, eh] : cases) {
        const ImageSize size = ColorHistogram::sampledSize(w, h, 340);
        EXPECT_EQ(size.width, ew) << w << "x" << h;
        EXPECT_EQ(size.height, eh) << w << "x" << h;
    }
}

TEST(ColorHistogramTest, ImageThatSamplesToNothingGivesNoHistogram) {
    EXPECT_FALSE(ColorHistogram::make(filled(10000, 20, 0, 0, 0), 340));
    EXPECT_FALSE(ColorHistogram::make(PixelBuffer{}, 340));
}

TEST(ColorHistogramTest, UniformImagesFillOneBinPerChannel) {
    const auto black = ColorHistogram::make(filled(500, 300, 0, 0, 0), 340);
    ASSERT_TRUE(black);
    EXPECT_EQ(asVector(black->red()), bins({{0, 1.0}}));
    EXPECT_EQ(asVector(black->green()), bins({{0, 1.0}}));
    EXPECT_EQ(asVector(black->blue()), bins({{0, 1.0}}));
    EXPECT_EQ(asVector(black->alpha()), bins({{0, 1.0}}));

    // Linear 0.2159 is sRGB 128/255; 1 is 255; a half-transparent white lands over black.
    const auto colour = ColorHistogram::make(filled(40, 30, 0.2158605f, 1.0f, 0.0f), 340);
    ASSERT_TRUE(colour);
    EXPECT_EQ(asVector(colour->red()), bins({{128, 1.0}}));
    EXPECT_EQ(asVector(colour->green()), bins({{255, 1.0}}));
    const auto faded = ColorHistogram::make(filled(40, 30, 1.0f, 1.0f, 1.0f, 0.2158605f), 340);
    ASSERT_TRUE(faded);
    EXPECT_EQ(asVector(faded->blue()), bins({{128, 1.0}}));
}

TEST(ColorHistogramTest, HalvesCountAsHalfOfTheSampledPixels) {
    PixelBuffer split = filled(1000, 10, 0, 0, 0);
    for (int y = 0; y < split.height; ++y)
        for (int x = 500; x < split.width; ++x) split.pixel(x, y)[0] = 1.0f;
    const auto histogram = ColorHistogram::make(split, 340);
    ASSERT_TRUE(histogram);
    const auto red = histogram->red();
    EXPECT_NEAR(std::accumulate(red.begin(), red.end(), 0.0), 1.0, 1e-12);
    // The resampled seam may blend a column or two; the halves dominate.
    EXPECT_NEAR(red[0], 0.5, 0.01);
    EXPECT_NEAR(red[255], 0.5, 0.01);
}

TEST(ColorHistogramTest, BlendingWeighsAndKeepsTheShorterLength) {
    const ColorHistogram a(bins({{0, 1.0}}), bins({{1, 1.0}}), bins({{2, 1.0}}), bins({{0, 1.0}}));
    const ColorHistogram b(bins({{10, 1.0}}), bins({{1, 1.0}}), bins({{2, 1.0}}), bins({{0, 1.0}}));
    const auto mean = a.blended(b, 0.5);
    EXPECT_EQ(asVector(mean.red()), bins({{0, 0.5}, {10, 0.5}}));
    const auto mostlyA = a.blended(b, 0.75);
    EXPECT_EQ(asVector(mostlyA.red()), bins({{0, 0.75}, {10, 0.25}}));
    for (double w : {0.0, 0.3, 1.0}) EXPECT_EQ(asVector(a.blended(a, w).green()), asVector(a.green()));

    const ColorHistogram shorter(std::vector<double>(128, 0.5), std::vector<double>(128), std::vector<double>(128),
                                 std::vector<double>(128));
    EXPECT_EQ(a.blended(shorter, 0.5).red().size(), 128u);
    EXPECT_EQ(shorter.blended(a, 0.5).blue().size(), 128u);
}

TEST(ColorHistogramTest, CopiesShareTheirBins) {
    const ColorHistogram a(bins({{0, 1.0}}), bins({}), bins({}), bins({}));
    const ColorHistogram copy = a; // NOLINT(performance-unnecessary-copy-initialization)
    EXPECT_EQ(copy.red().data(), a.red().data());
}

TEST(SmoothedHistogramValuesTest, Cases) {
    struct Case {
        std::vector<double> input;
        int radius;
        std::vector<double> expected;
    };
    const std::vector<Case> cases{
        {{}, 3, {}},
        {{0.7}, 3, {0.7}},
        {{0, 1}, 3, {1, 1}},
        {{0, 0, 0, 0}, 3, {0, 0, 0, 0}},
        // Means 0.5, 1/3, 0 -> roots -> scaled by the first.
        {{1, 0, 0}, 1, {1, std::sqrt(1.0 / 3) / std::sqrt(0.5), 0}},
        {{0, 0.25, 0, 1}, 0, {0, 0.5, 0, 1}},
    };
    for (const auto& c : cases) {
        const auto out = smoothedHistogramValues(c.input, c.radius);
        ASSERT_EQ(out.size(), c.expected.size());
        for (std::size_t i = 0; i < out.size(); ++i) EXPECT_NEAR(out[i], c.expected[i], 1e-12) << i;
    }
}

struct RecordedPath {
    std::vector<std::vector<double>> lines;
    std::vector<std::vector<double>> cubics;
    void lineTo(double x, double y) { lines.push_back({x, y}); }
    void cubicTo(double c1x, double c1y, double c2x, double c2y, double x, double y) {
        cubics.push_back({c1x, c1y, c2x, c2y, x, y});
    }
};

TEST(AddHistogramCurveTest, LinesToTheFirstPointAndCurvesFlatAtEachBin) {
    RecordedPath empty;
    addHistogramCurve(empty, {}, 100, 50);
    EXPECT_TRUE(empty.lines.empty() && empty.cubics.empty());

    RecordedPath two;
    const std::vector<double> pair{0.2, 0.6};
    addHistogramCurve(two, pair, 100, 50);
    ASSERT_EQ(two.lines.size(), 1u);
    EXPECT_EQ(two.lines[0], (std::vector<double>{0, 40}));
    ASSERT_EQ(two.cubics.size(), 1u);
    EXPECT_EQ(two.cubics[0], (std::vector<double>{50, 40, 50, 20, 100, 20}));

    RecordedPath three;
    const std::vector<double> heights{1, 0, 0.5};
    addHistogramCurve(three, heights, 40, 10);
    ASSERT_EQ(three.cubics.size(), 2u);
    EXPECT_EQ(three.cubics[1], (std::vector<double>{30, 10, 30, 5, 40, 5}));
}

} // namespace
} // namespace tw
