// The adjustment kernels over channel blocks give their RGBA floats: the
// highlights (groups with no bright pixel kept as they are), blacks and whites
// with the square and the general footprint, and the white balance's matrix.
#include "Platform/Image/ImageTypes.h"
#include "Rendering/Adjustments/AdjustmentKernels.h"
#include "Support/BlockFormChecks.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

TEST(AdjustmentBlocks, highlightsBlacksWhitesAndWhiteBalanceGiveTheirRgbaFloats) {
    registerAdjustmentKernels();
    struct Case {
        const char* name;
        KernelParams params;
    };
    const Case cases[] = {
        {kernel::highlightAdjust, {{"amount", 0.6f}}},
        {kernel::highlightAdjust, {{"amount", -0.8f}}},
        {kernel::blacksWhites, {{"params", Float4{0.4f, -0.3f, 0.8f, 2.0f}}}},
        {kernel::blacksWhites, {{"params", Float4{-0.5f, 0.6f, 0.9f, 3.0f}}}},
        {kernel::whiteBalance,
         {{"row0", Float4{0.9f, 0.1f, 0.0f, 1.1f}}, {"row1", Float4{0.05f, 0.95f, 0.0f, 0}},
          {"row2", Float4{0.0f, 0.1f, 1.0f, 0}}, {"params", Float4{0.4f, 1, 0, 0}}}},
    };
    for (const Case& c : cases) EXPECT_TRUE(test::blockFormMatches(c.name, 1, c.params, nullptr));
}

} // namespace
} // namespace tw
