#include "Platform/Image/Filters.h"
#include "UI/BitmapImageConversion.h"
#include "UI/Core/RenderedImage.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

// The screen's picture rendered through halves is the one rendered through
// floats; a context whose pixels are not halves takes the floats' way.
TEST(RenderedQImage, givesThePictureOfTheFloatRender) {
    PixelBuffer ramp = PixelBuffer::unfilled(37, 11); // odd width: a span's tail
    for (int y = 0; y < ramp.height; ++y)
        for (int x = 0; x < ramp.width; ++x) {
            float* p = ramp.pixel(x, y);
            p[0] = x / 30.0f - 0.1f, p[1] = y / 10.0f, p[2] = 0.5f * (x + y) / 47.0f, p[3] = 0.2f + y / 13.0f;
        }
    const Image graph = filters::exposure(filters::exposure(Image::fromPixels(ramp), 0.4f), -0.1f);
    for (PixelFormat working : {PixelFormat::rgba16Float, PixelFormat::rgba32Float}) {
        SCOPED_TRACE(int(working));
        const auto context = RenderContext::create({working, 0});
        const QImage shown = renderedQImage(graph, context);
        ASSERT_FALSE(shown.isNull());
        EXPECT_TRUE(shown == qImage(*makeBitmapImage(graph, context)));
        EXPECT_EQ(shown.devicePixelRatio(), 1.0);
    }
    EXPECT_TRUE(renderedQImage(Image()).isNull());
}

} // namespace
} // namespace tw
