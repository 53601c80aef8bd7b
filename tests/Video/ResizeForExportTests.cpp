/*
 * Checks which scaling steps resizeForExport puts on an image. The test walks the node graph from
 * the result to its source, and renders once to check a pixel.
 */
#include "Video/ResizeForExport.h"

#include "Platform/Image/RenderContext.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace tw;

Image flat(int w, int h) {
    PixelBuffer pixels(w, h);
    for (std::size_t i = 0; i < pixels.rgba.size(); i += 4) {
        pixels.rgba[i] = pixels.rgba[i + 1] = pixels.rgba[i + 2] = 0.5f;
        pixels.rgba[i + 3] = 1;
    }
    return Image::fromPixels(std::move(pixels), true);
}

// The node names from the output back to the source.
std::vector<std::string> chain(const Image& image) {
    std::vector<std::string> names;
    // Follows only the first input of each node and stops at the source or an empty image, so an
    // unscaled source gives an empty list.
    for (Image at = image; at && at.node().kind != NodeKind::source; at = at.node().inputs.front())
        names.push_back(at.node().name);
    return names;
}

TEST(ResizeForExport, LanczosOnlyPastATwentyPercentReduction) {
    const Image source = flat(400, 200);
    EXPECT_TRUE(resizeForExport(source, {400, 200}).isSameImage(source));

    const Image slight = resizeForExport(source, {360, 180}); // ratio 1.11
    EXPECT_EQ(slight.size(), (ImageSize{360, 180}));
    EXPECT_EQ(chain(slight).size(), 1u);

    const Image large = resizeForExport(source, {100, 50}); // ratio 4: Lanczos, then the exact size
    EXPECT_EQ(large.size(), (ImageSize{100, 50}));
    EXPECT_EQ(chain(large), (std::vector<std::string>{"CILanczosScaleTransform"})); // already exact
    // 400/101 and 200/51 differ, so one uniform scale can't meet both sides and a second step sets
    // the exact size. The list runs backwards, so the Lanczos step, applied first, comes last.
    const auto uneven = chain(resizeForExport(source, {101, 51}));
    ASSERT_EQ(uneven.size(), 2u);
    EXPECT_EQ(uneven.back(), "CILanczosScaleTransform");

    // A flat picture stays flat through both steps.
    const PixelBuffer out = RenderContext::create()->render(large);
    EXPECT_NEAR(out.pixel(50, 25)[0], 0.5f, 2e-3f);
}

} // namespace
