/*
 * Builds small synthetic images for the image tests and checks what comes back from rendering
 * them. Float pictures go through one per-pixel callback filler, while the half-precision picture
 * is written straight into its storage. The comparison helpers report through gtest's non-fatal
 * EXPECT checks, so a test runs on after a mismatch.
 */
#pragma once

#include "Platform/Image/HalfPixelBuffer.h"
#include "Platform/Image/Image.h"
#include "Platform/Image/RenderContext.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>

namespace tw::test {

inline PixelBuffer makeBuffer(int width, int height, const std::function<Float4(int x, int y)>& pixel) {
    PixelBuffer buffer(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Float4 p = pixel(x, y);
            std::copy(p.begin(), p.end(), buffer.pixel(x, y));
        }
    return buffer;
}

// A colour chart: ramps in each channel with some negative and above-one values.
inline PixelBuffer chart(int width, int height) {
    return makeBuffer(width, height, [&](int x, int y) {
        // Sampling at pixel centres keeps u and v strictly between 0 and 1. Only red leaves that
        // range: at width 40 it runs from -0.085 to 1.085.
        const float u = (x + 0.5f) / width, v = (y + 0.5f) / height;
        return Float4{u * 1.2f - 0.1f, v, 0.5f * (u + v), 0.25f + 0.75f * v};
    });
}

// Every half value in every channel, NaN, infinities and subnormals among
// them, each channel in its own order: 65,536 pixels or more cover them all.
inline HalfPixelBuffer everyHalfInEveryChannel(int width, int height) {
    HalfPixelBuffer halves = HalfPixelBuffer::unfilled(width, height);
    for (std::size_t i = 0; i < halves.pixelCount(); ++i) {
        std::uint16_t* pixel = halves.rgba.data() + 4 * i;
        pixel[0] = static_cast<std::uint16_t>(i);
        pixel[1] = static_cast<std::uint16_t>(i + 0x5555);
        // The cast wraps modulo 65,536. An odd factor such as 7 or 3 then still reaches each value
        // once per 65,536 pixels; an even one would skip values.
        pixel[2] = static_cast<std::uint16_t>(i * 7);
        pixel[3] = static_cast<std::uint16_t>(i * 3 + 0xaaaa);
    }
    return halves;
}

// Rendering to 32-bit floats keeps half-precision rounding out of the compared results.
inline std::shared_ptr<RenderContext> exactContext(int threads = 0) {
    return RenderContext::create({PixelFormat::rgba32Float, threads});
}

inline float maxDifference(const PixelBuffer& a, const PixelBuffer& b) {
    EXPECT_EQ(a.width, b.width);
    EXPECT_EQ(a.height, b.height);
    // The size checks above don't stop the function, so this return prevents reading past the
    // shorter buffer, and infinity fails any finite tolerance.
    if (a.rgba.size() != b.rgba.size()) return INFINITY;
    float worst = 0.0f;
    for (std::size_t i = 0; i < a.rgba.size(); ++i) worst = std::max(worst, std::fabs(a.rgba[i] - b.rgba[i]));
    return worst;
}

// The caller must pass a position inside the buffer; the tolerance is absolute and applies to each
// channel separately.
inline void expectPixel(const PixelBuffer& buffer, int x, int y, Float4 expected, float tolerance = 1e-6f) {
    const float* p = buffer.pixel(x, y);
    for (int c = 0; c < 4; ++c)
        EXPECT_NEAR(p[c], expected[static_cast<std::size_t>(c)], tolerance) << "pixel (" << x << ", " << y << ") channel " << c;
}

} // namespace tw::test
