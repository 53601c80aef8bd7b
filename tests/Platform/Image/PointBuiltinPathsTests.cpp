// The colour matrix, source-over and screen kernels' vector paths against the scalar
// formula, evaluated one pixel at a time in the same order, bit for bit: every
// count up to a few vector widths (so each tail is reached), in place, with
// NaN, infinities, negative zero, subnormals and zero alpha among the values.
#include "Platform/Image/BuiltinAdjustmentKernels.h"
#include "Platform/Image/BuiltinAdjustments.h"
#include "Platform/Image/BuiltinKernels.h"
#include "Platform/Image/KernelRegistry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <vector>

namespace tw {
namespace {

std::vector<float> values(unsigned seed, std::size_t count) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> spread(-1.5f, 3.0f);
    std::vector<float> v(count);
    for (float& x : v) x = spread(random);
    const float specials[] = {NAN, std::numeric_limits<float>::infinity(), -0.0f, 1e-40f, 0.0f, 1.0f};
    for (std::size_t k = 0; k < std::size(specials); ++k) {
        v[(11 * k + 3) % count] = specials[k]; // alphas among them
        v[(13 * k + 6) % count] = specials[k];
    }
    return v;
}

TEST(PointBuiltinPaths, colorMatrixSourceOverAndScreenGiveTheScalarFormulaBitForBit) {
    registerAdjustmentBuiltins(); // the screen blend is the adjustments' kernel
    const ColorMatrixPayload matrix{{Float4{0.9f, -0.1f, 0.05f, 0.0f}, Float4{0.2f, 1.1f, -0.3f, 0.0f},
                                     Float4{-0.05f, 0.15f, 0.8f, 0.0f}, Float4{0.0f, 0.0f, 0.0f, 0.65f}},
                                    Float4{0.01f, -0.02f, 0.03f, 0.0f}};
    auto matrixPixel = [&](const float* const* in, int i, float* out) {
        const float* p = in[0] + 4 * i;
        for (int c = 0; c < 4; ++c) {
            const auto k = static_cast<std::size_t>(c);
            out[c] = matrix.columns[0][k] * p[0] + matrix.columns[1][k] * p[1] + matrix.columns[2][k] * p[2] +
                     matrix.columns[3][k] * p[3] + matrix.bias[k];
        }
    };
    auto overPixel = [](const float* const* in, int i, float* out) {
        const float* f = in[0] + 4 * i;
        const float* b = in[1] + 4 * i;
        const float bw = b[3] * (1.0f - f[3]);
        const float a = f[3] + bw;
        for (int c = 0; c < 3; ++c) out[c] = a != 0.0f ? (f[c] * f[3] + b[c] * bw) * (1.0f / a) : 0.0f;
        out[3] = a;
    };
    // The screen blend as documented (W3C separable screen, then source over, then the mix).
    auto screenPixel = [](float intensity) {
        return [intensity](const float* const* in, int i, float* out) {
            const float* s = in[0] + 4 * i;
            const float* b = in[1] + 4 * i;
            const float as = s[3], ab = b[3];
            const float ao = as + ab * (1.0f - as);
            for (int c = 0; c < 3; ++c) {
                const float blended = b[c] + s[c] - std::clamp(s[c], 0.0f, 1.0f) * std::clamp(b[c], 0.0f, 1.0f);
                const float premultiplied = s[c] * as * (1.0f - ab) + b[c] * ab * (1.0f - as) + as * ab * blended;
                const float value = ao > 0.0f ? premultiplied / ao : 0.0f;
                out[c] = b[c] + intensity * (value - b[c]);
            }
            out[3] = ab + intensity * (ao - ab);
        };
    };
    struct Case {
        const char* name;
        int inputs;
        const void* payload;
        std::function<void(const float* const*, int, float*)> pixel;
        int opaqueEvery; // front alpha 1 at every n-th pixel (0: none), where source over drops its division
        KernelParams params = {};
    };
    const Case cases[] = {{builtin::colorMatrix, 1, &matrix, matrixPixel, 0},
                          {builtin::sourceOver, 2, nullptr, overPixel, 0},
                          {builtin::sourceOver, 2, nullptr, overPixel, 1},
                          {builtin::sourceOver, 2, nullptr, overPixel, 3}, // pairs of either kind and mixed
                          {builtin::screenBlend, 2, nullptr, screenPixel(1.0f), 0},
                          {builtin::screenBlend, 2, nullptr, screenPixel(0.35f), 2, {{"intensity", 0.35f}}}};
    constexpr int kMost = 19;
    for (const Case& c : cases) {
        const PointKernel& kernel = KernelRegistry::shared().entry(c.name).point;
        ASSERT_TRUE(kernel) << c.name;
        std::vector<float> front = values(5, 4 * kMost);
        const std::vector<float> back = values(9, 4 * kMost);
        if (c.opaqueEvery > 0)
            for (std::size_t i = 3; i < front.size(); i += 4 * static_cast<std::size_t>(c.opaqueEvery)) front[i] = 1.0f;
        for (int count = 0; count <= kMost; ++count) {
            SCOPED_TRACE(testing::Message() << c.name << " (front opaque every " << c.opaqueEvery << "), " << count << " pixels");
            std::vector<float> expected(front.size());
            const float* sources[] = {front.data(), back.data()};
            for (int i = 0; i < count; ++i) c.pixel(sources, i, expected.data() + 4 * i);
            std::vector<float> out = front; // in place over the first input
            const float* in[] = {out.data(), back.data()};
            kernel(in, out.data(), count, 0, 0, {count, 1}, c.params, c.payload);
            for (std::size_t i = 0; i < 4 * std::size_t(count); ++i)
                ASSERT_EQ(std::memcmp(&out[i], &expected[i], sizeof(float)), 0)
                    << "value " << i << ": " << out[i] << " expected " << expected[i];
        }
    }
}

} // namespace
} // namespace tw
