// The exposure kernel's vector paths against one float product per value, on
// every count up to a few vector widths (so each path's tail is reached), in
// place and out of place, on values that include NaN, infinities and
// subnormals.
#include "Platform/Image/BuiltinKernels.h"
#include "Platform/Image/KernelRegistry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace tw {
namespace {

TEST(ExposureKernel, EveryCountGivesTheScalarProductsBitForBit) {
    const PointKernel& kernel = KernelRegistry::shared().entry(builtin::exposure).point;
    ASSERT_TRUE(kernel);
    const ExposurePayload payload{std::exp2(0.7f)};
    std::mt19937 random(3);
    std::uniform_real_distribution<float> spread(-2.0f, 40.0f);
    std::vector<float> source(4 * 19);
    for (float& v : source) v = spread(random);
    const float specials[] = {NAN, std::numeric_limits<float>::infinity(), -0.0f, 1e-40f, 3e38f};
    for (std::size_t k = 0; k < std::size(specials); ++k) source[7 * k + 1] = specials[k];
    for (int count = 0; count <= 19; ++count)
        for (const bool inPlace : {false, true}) {
            SCOPED_TRACE(testing::Message() << count << " pixels" << (inPlace ? ", in place" : ""));
            std::vector<float> out(source.size(), -1.0f);
            if (inPlace) out = source;
            const float* in[] = {inPlace ? out.data() : source.data()};
            kernel(in, out.data(), count, 0, 0, {count, 1}, {}, &payload);
            for (std::size_t i = 0; i < out.size(); ++i) {
                const bool covered = i < 4 * std::size_t(count);
                const float expected = !covered ? (inPlace ? source[i] : -1.0f)
                                                : (i % 4 == 3 ? source[i] : source[i] * payload.gain);
                ASSERT_EQ(std::memcmp(&out[i], &expected, sizeof(float)), 0) << "value " << i << ": " << out[i];
            }
        }
}

} // namespace
} // namespace tw
