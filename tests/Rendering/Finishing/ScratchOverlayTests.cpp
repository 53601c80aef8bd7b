#include "Rendering/Finishing/ScratchOverlay.h"

#include "FinishingTestSupport.h"
#include "Platform/Image/Filters.h"

namespace tw {
namespace {

TEST(ScratchOverlay, FittedOverlayIsTheResampleRenderedOnce) {
    const Image overlay = finishingtest::imageOf(7, 5, [](int x, int y) {
        return Float4{0.1f * x, 0.2f * y, 0.013f * x * y, 1};
    });
    EXPECT_TRUE(fittedScratchOverlay(overlay, overlay.size()).isSameImage(overlay));

    const ImageSize size{13, 9};
    const Image fitted = fittedScratchOverlay(overlay, size);
    EXPECT_EQ(fitted.size(), size);
    // Rounded to the working format where the resample's output was.
    const auto preview = RenderContext::create();
    EXPECT_EQ(preview->render(fitted).rgba, preview->render(filters::resample(overlay, size)).rgba);
    const PixelBuffer exact = finishingtest::render(fitted);
    EXPECT_EQ(exact.rgba, finishingtest::render(filters::resample(overlay, size)).rgba);

    // The next frame reuses the rendered pixels; another size or overlay does not.
    const Image again = fittedScratchOverlay(overlay, size);
    EXPECT_TRUE(again.node().inputs[0].isSameImage(fitted.node().inputs[0]));
    EXPECT_FALSE(fittedScratchOverlay(overlay, {12, 9}).node().inputs[0].isSameImage(fitted.node().inputs[0]));
    const Image other = finishingtest::flat(7, 5, {0.5f, 0.5f, 0.5f, 1});
    EXPECT_EQ(finishingtest::render(fittedScratchOverlay(other, size)).rgba[0], 0.5f);
}

} // namespace
} // namespace tw
