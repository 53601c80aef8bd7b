#include "Platform/Image/RenderContext.h"
#include "Rendering/Crop/CropStage.h"
#include "Stabilization/StabilizationPlan.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tw {
namespace {

constexpr int kWidth = 160, kHeight = 90;

// A soft blob, smooth enough that resampling keeps its centroid.
PixelBuffer blobAt(double cx, double cy) {
    PixelBuffer pixels(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const double r2 = std::pow(x - cx, 2) + std::pow(y - cy, 2);
            float* p = pixels.pixel(x, y);
            p[0] = p[1] = p[2] = static_cast<float>(std::exp(-r2 / (2 * 3.0 * 3.0)));
            p[3] = 1;
        }
    return pixels;
}

std::array<double, 2> centroid(const PixelBuffer& pixels) {
    double sum = 0, sx = 0, sy = 0;
    for (int y = 0; y < pixels.height; ++y)
        for (int x = 0; x < pixels.width; ++x) {
            const double w = pixels.pixel(x, y)[0];
            sum += w;
            sx += w * x;
            sy += w * y;
        }
    return {sx / sum, sy / sum};
}

// The plan's row-vector matrices meet the crop warp's column-vector form in
// one place; a correction of +0.05 frame heights must move the picture by
// 0.05 × height pixels the way the plan's sampling formula says: output p
// samples the source at p − correction, so content moves by +correction.
TEST(StabilizationWarpRender, APlanCorrectionMovesTheRenderedContentByItsOwnSign) {
    const auto context = RenderContext::create({PixelFormat::rgba32Float, 0});
    const Image source = Image::fromPixels(blobAt(60, 40), true);
    const double aspect = static_cast<double>(kWidth) / kHeight;
    struct Case {
        StabilizationTrajectory::Correction correction;
        double dx, dy;
    };
    for (const Case& c : {Case{{0.05, 0}, 0.05 * kHeight, 0}, Case{{0, 0.05}, 0, 0.05 * kHeight},
                          Case{{-0.05, 0}, -0.05 * kHeight, 0}}) {
        const StabilizationPlan plan({0.0}, {StabilizationPlan::frameMatrix(c.correction, 1, aspect)}, 1, 0, aspect);
        const auto warp = plan.warp(0.0);
        ASSERT_TRUE(warp);
        const CroppedFrame frame = applyCrop(CropState{}, source, {}, kPreviewPixelBudget, true, warp);
        ASSERT_EQ(frame.image.size(), (ImageSize{kWidth, kHeight}));
        const auto at = centroid(context->render(frame.image));
        EXPECT_NEAR(at[0], 60 + c.dx, 0.05) << c.correction.x << ", " << c.correction.y;
        EXPECT_NEAR(at[1], 40 + c.dy, 0.05) << c.correction.x << ", " << c.correction.y;
    }
}

} // namespace
} // namespace tw
