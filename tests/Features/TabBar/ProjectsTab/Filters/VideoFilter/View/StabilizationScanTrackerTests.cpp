#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/View/StabilizationScanImages.h"
#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/View/StabilizationScanTracker.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace tw::test {
namespace {

using Tracker = StabilizationScanTracker;
constexpr int kLag = 20;
constexpr double kWindow = 8; // lag x 0.4

struct Life {
    std::int64_t id;
    float x, y;
    std::int64_t first, last; // frames the dot is present in, inclusive
};

Tracker::Snapshot snapshotAt(std::int64_t frame, const std::vector<Life>& lives) {
    Tracker::Snapshot s{frame, 200, {320, 180}, std::nullopt, {}};
    for (const Life& l : lives)
        if (frame >= l.first && frame <= l.last) s.dots.push_back({l.id, l.x, l.y, 0.5f, 0.5f});
    return s;
}

// Alpha of the dot drawn at (x, y) in each replayed frame, by frame index.
std::map<std::int64_t, double> alphasAt(const std::vector<StabilizationScanEntry>& entries, double x, double y) {
    std::map<std::int64_t, double> alphas;
    for (const auto& e : entries)
        for (const auto& d : e.drawing.dots)
            if (d.x == x && d.y == y) alphas[e.index] = d.alpha;
    return alphas;
}

TEST(StabilizationScanTracker, FramesWaitForTheLookAheadAndKeepTheirOrder) {
    Tracker tracker;
    std::vector<std::int64_t> released;
    for (std::int64_t i = 0; i < 30; ++i) {
        const auto ready = tracker.admit(snapshotAt(i, {}), kLag);
        EXPECT_EQ(ready.size(), i < kLag ? 0u : 1u) << i;
        for (const auto& e : ready) released.push_back(e.index);
    }
    EXPECT_EQ(tracker.pendingCount(), static_cast<std::size_t>(kLag));
    EXPECT_EQ(released, (std::vector<std::int64_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    tracker.reset();
    EXPECT_EQ(tracker.pendingCount(), 0u);
}

TEST(StabilizationScanTracker, DotsFadeInAndOutAndFlickersAreNeverDrawn) {
    const std::vector<Life> lives{{1, 100, 100, 0, 39}, {2, 200, 100, 5, 9}};
    Tracker tracker;
    std::vector<StabilizationScanEntry> entries;
    for (std::int64_t i = 0; i < 80; ++i)
        for (auto& e : tracker.admit(snapshotAt(i, lives), kLag)) entries.push_back(std::move(e));

    EXPECT_TRUE(alphasAt(entries, 200, 100).empty()) << "a dot living fewer frames than the look-ahead";
    const auto alphas = alphasAt(entries, 100, 100);
    for (std::int64_t g = 0; g <= 39; ++g) {
        double expected = std::min((g + 1) / kWindow, 1.0);
        expected *= std::min((39 - g + 1) / kWindow, 1.0);
        ASSERT_TRUE(alphas.contains(g)) << g;
        EXPECT_NEAR(alphas.at(g), expected, 1e-9) << g;
    }
    EXPECT_FALSE(alphas.contains(40));
}

TEST(StabilizationScanTracker, LinksGrowWhileChosenDecayAfterAndGoWithTheirEnds) {
    // B is 10 away from A and leaves after frame 29; C is beyond the link reach.
    const std::vector<Life> lives{{1, 100, 100, 0, 60}, {2, 110, 100, 0, 29}, {3, 100, 150, 0, 60}};
    Tracker tracker;
    std::map<std::int64_t, std::optional<double>> strength;
    std::map<std::int64_t, std::size_t> lines;
    for (std::int64_t i = 0; i < 60; ++i)
        for (const auto& e : tracker.admit(snapshotAt(i, lives), kLag)) {
            strength[e.index] = tracker.linkStrength(1, 2);
            lines[e.index] = e.drawing.lines.size();
            EXPECT_FALSE(tracker.linkStrength(1, 3)) << e.index;
        }
    // Ends below t = 0.3 do not link: frames 0 and 1 have t = 1/8 and 2/8.
    EXPECT_FALSE(strength[1]);
    ASSERT_TRUE(strength[2]);
    EXPECT_NEAR(*strength[2], 1 / kWindow, 1e-9);
    EXPECT_NEAR(*strength[3], 1 / kWindow + (1 - 1 / kWindow) / kWindow, 1e-9);
    EXPECT_EQ(lines[10], 1u);
    // B fades out; from frame 28 (t = 2/8) the link is no longer chosen and decays.
    ASSERT_TRUE(strength[27] && strength[28]);
    EXPECT_GT(*strength[27], *strength[26]);
    EXPECT_NEAR(*strength[28], *strength[27] * (1 - 1 / kWindow), 1e-9);
    EXPECT_FALSE(strength[30]) << "B is no longer drawn";
}

TEST(StabilizationScanTracker, SceneDepthsAreSpreadAroundTheMedianByTheirNeighbourhood) {
    auto dot = [](std::int64_t id, float x, float y, float depth, float anchor = 0.2f) {
        StabilizationDotField::Dot d;
        d.id = id;
        d.x = x;
        d.y = y;
        d.depth = depth;
        d.anchor = anchor;
        return d;
    };
    EXPECT_TRUE(Tracker::sceneDots({}).empty());
    // One depth everywhere: everything sits at 0.5.
    for (const auto& d : Tracker::sceneDots({dot(1, 10, 10, 0.7f), dot(2, 200, 10, 0.7f, 4)})) {
        EXPECT_FLOAT_EQ(d.depth, 0.5f);
        EXPECT_LE(d.anchor, 1.0f);
    }
    // Two far groups at 0.4 and 0.6 (spread 0.2, gain 1.25, median 0.6); a lone
    // 0.9 inside the near group takes the group's median.
    const auto scene = Tracker::sceneDots({dot(1, 10, 10, 0.4f), dot(2, 14, 10, 0.4f), dot(3, 12, 14, 0.9f),
                                           dot(4, 200, 10, 0.6f), dot(5, 204, 10, 0.6f), dot(6, 202, 14, 0.6f)});
    ASSERT_EQ(scene.size(), 6u);
    EXPECT_NEAR(scene[0].depth, 1.25 * (0.4 - 0.6) + 0.5, 1e-6);
    EXPECT_NEAR(scene[2].depth, scene[0].depth, 1e-6);
    EXPECT_NEAR(scene[4].depth, 0.5, 1e-6);
    EXPECT_FLOAT_EQ(Tracker::quantile(0.75, {1, 2, 3, 4}), 4);
    EXPECT_FLOAT_EQ(Tracker::quantile(0.25, {1, 2, 3, 4}), 2);
}

TEST(StabilizationScanTracker, OnlyBiPlanarBuffersGivePicturesWithoutRowGaps) {
    MediaPixelBuffer nv12 = MediaPixelBuffer::make(MediaPixelFormat::nv12, 4, 2);
    // Rows padded to 8 bytes, as a decoder may hand them over.
    for (int p = 0; p < 2; ++p) {
        const std::size_t rows = p == 0 ? 2 : 1;
        nv12.strides[p] = 8;
        nv12.planes[p].assign(8 * rows, 0xEE);
    }
    for (int x = 0; x < 4; ++x) nv12.planes[0][x] = 10, nv12.planes[0][8 + x] = 20, nv12.planes[1][x] = 128;
    const auto picture = Tracker::makePicture(&nv12);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->luma, (std::vector<std::uint8_t>{10, 10, 10, 10, 20, 20, 20, 20}));
    EXPECT_EQ(picture->chroma, (std::vector<std::uint8_t>(4, 128)));

    const QImage image = scanFrameImage(*picture);
    ASSERT_EQ(image.size(), QSize(4, 2));
    EXPECT_EQ(image.pixel(0, 1), qRgb(20, 20, 20)) << "neutral chroma stays grey";

    const MediaPixelBuffer planar = MediaPixelBuffer::make(MediaPixelFormat::yuv420p, 4, 2);
    EXPECT_FALSE(Tracker::makePicture(&planar));
    EXPECT_FALSE(Tracker::makePicture(nullptr));
    MediaPixelBuffer cut = nv12;
    cut.planes[1].resize(3);
    EXPECT_FALSE(Tracker::makePicture(&cut));
}

TEST(StabilizationScanImages, DotsAndLinksAreDrawnInTheFramesCoordinates) {
    StabilizationScanDrawing drawing{{100, 50}, {{25, 25, 3, 1, 1}}, {{50, 10, 90, 10, 1}}};
    const QImage overlay = renderScanOverlay(drawing, {200, 100}, 0, 1);
    ASSERT_EQ(overlay.size(), QSize(200, 100));
    EXPECT_EQ(overlay.pixelColor(50, 50), QColor(255, 255, 255)) << "a white dot at twice the frame's scale";
    const QColor link = overlay.pixelColor(140, 20);
    EXPECT_GT(link.alpha(), 0);
    EXPECT_GT(link.green(), link.blue());
    EXPECT_EQ(overlay.pixelColor(10, 90).alpha(), 0);
    EXPECT_EQ(renderScanOverlay(drawing, {200, 100}, 0, 0).pixelColor(50, 50).alpha(), 0) << "faded out";
    EXPECT_TRUE(renderScanOverlay(drawing, {0, 100}, 0, 1).isNull());
    EXPECT_TRUE(renderScanOverlay({{0, 50}, {}, {}}, {200, 100}, 0, 1).isNull());
}

} // namespace
} // namespace tw::test
