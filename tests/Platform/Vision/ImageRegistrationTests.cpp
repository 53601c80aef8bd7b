#include "Platform/Vision/ImageRegistration.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace tw {
namespace {

constexpr int kWidth = 320, kHeight = 180;

// Soft blobs defined everywhere, so any shift or turn of the picture is exact
// up to 8-bit rounding. (x, y) of the content map through `move` before
// drawing: the picture shows the blob field moved by `move`, in y-up pixels.
VisionImage texture(double dx, double dy, double angle = 0) {
    std::mt19937 random(11);
    std::uniform_real_distribution<double> x(-30, kWidth + 30), y(-30, kHeight + 30), amplitude(-90, 90);
    struct Blob {
        double x, y, a;
    };
    std::vector<Blob> blobs;
    for (int i = 0; i < kWidth * kHeight / 80; ++i) blobs.push_back({x(random), y(random), amplitude(random)});
    const double cx = kWidth / 2.0, cy = kHeight / 2.0, c = std::cos(angle), s = std::sin(angle);
    std::vector<double> luma(static_cast<std::size_t>(kWidth * kHeight), 128);
    for (const Blob& b : blobs) {
        // The blob's centre in y-up picture coordinates, turned about the centre, then shifted.
        const double ux = b.x - cx, uy = b.y - cy;
        const double px = cx + c * ux - s * uy + dx, py = cy + s * ux + c * uy + dy;
        for (int row = 0; row < kHeight; ++row) {
            const double yUp = kHeight - (row + 0.5);
            if (std::abs(yUp - py) > 9) continue;
            for (int col = std::max(0, static_cast<int>(px - 9)); col < std::min(kWidth, static_cast<int>(px + 10)); ++col) {
                const double r2 = std::pow(col + 0.5 - px, 2) + std::pow(yUp - py, 2);
                luma[static_cast<std::size_t>(row * kWidth + col)] += b.a * std::exp(-r2 / (2 * 2.5 * 2.5));
            }
        }
    }
    VisionImage image{kWidth, kHeight, std::vector<std::uint8_t>(luma.size())};
    for (std::size_t i = 0; i < luma.size(); ++i)
        image.pixels[i] = static_cast<std::uint8_t>(std::clamp(std::lround(luma[i]), 0L, 255L));
    return image;
}

std::array<double, 2> apply(const ImageRegistration::Homography& h, double x, double y) {
    const double w = h(2, 0) * x + h(2, 1) * y + h(2, 2);
    return {(h(0, 0) * x + h(0, 1) * y + h(0, 2)) / w, (h(1, 0) * x + h(1, 1) * y + h(1, 2)) / w};
}

// b shows a's content moved right 3 px and up 2 px: both requests answer with
// the move that lays b back onto a, (−3, −2) in the y-up frame.
TEST(ImageRegistration, AlignmentsUndoTheContentShiftInTheYUpFrame) {
    const VisionImage a = texture(0, 0), b = texture(3, 2);
    const auto t = ImageRegistration::translate(a.view(), b.view());
    ASSERT_TRUE(t);
    EXPECT_NEAR(t->x, -3, 0.1);
    EXPECT_NEAR(t->y, -2, 0.1);

    const auto h = ImageRegistration::homography(a.view(), b.view());
    ASSERT_TRUE(h);
    for (const auto& [x, y] : {std::pair{50.0, 40.0}, std::pair{270.0, 150.0}, std::pair{160.0, 90.0}}) {
        const auto onA = apply(*h, x, y);
        EXPECT_NEAR(onA[0], x - 3, 0.1) << x << ", " << y;
        EXPECT_NEAR(onA[1], y - 2, 0.1) << x << ", " << y;
    }
}

// A counter-clockwise turn (y up) of b's content comes back as a clockwise
// alignment about the same centre.
TEST(ImageRegistration, HomographyUndoesARotation) {
    const double angle = 0.02;
    const VisionImage a = texture(0, 0), b = texture(1, -1, angle);
    const auto h = ImageRegistration::homography(a.view(), b.view());
    ASSERT_TRUE(h);
    EXPECT_NEAR(std::atan2(h->m[3], h->m[0]), -angle, 1e-3);
    // The turned, shifted centre of b is a's centre.
    const auto centre = apply(*h, kWidth / 2.0 + 1, kHeight / 2.0 - 1);
    EXPECT_NEAR(centre[0], kWidth / 2.0, 0.15);
    EXPECT_NEAR(centre[1], kHeight / 2.0, 0.15);
}

TEST(ImageRegistration, TranslatedMovesContentInTheYUpFrame) {
    const VisionImage a = texture(0, 0);
    const VisionImage moved = ImageRegistration::translated(a.view(), {3, 2});
    const auto t = ImageRegistration::translate(a.view(), moved.view());
    ASSERT_TRUE(t);
    EXPECT_NEAR(t->x, -3, 0.1);
    EXPECT_NEAR(t->y, -2, 0.1);
    // Edge pixels repeat outward: the new left columns copy a's first column,
    // the new bottom rows (row index grows downward) a's last row.
    EXPECT_EQ(moved.pixels[static_cast<std::size_t>(50 * kWidth)], a.pixels[static_cast<std::size_t>(52 * kWidth)]);
}

TEST(ImageRegistration, UnusableImagesGiveNoAnswer) {
    const VisionImage a = texture(0, 0);
    const VisionImage flat{kWidth, kHeight, std::vector<std::uint8_t>(kWidth * kHeight, 90)};
    const VisionImage tiny{4, 4, std::vector<std::uint8_t>(16, 10)};
    const VisionImageView half{a.pixels.data(), kWidth / 2, kHeight / 2, kWidth};
    EXPECT_FALSE(ImageRegistration::translate(a.view(), half));
    EXPECT_FALSE(ImageRegistration::translate(tiny.view(), tiny.view()));
    EXPECT_FALSE(ImageRegistration::homography(a.view(), half));
    EXPECT_FALSE(ImageRegistration::homography(flat.view(), flat.view()));
    EXPECT_TRUE(ImageRegistration::translated(VisionImageView{}, {1, 1}).pixels.empty());
}

} // namespace
} // namespace tw
