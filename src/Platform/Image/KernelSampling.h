#pragma once

#include "Platform/Image/KernelRegistry.h"
#include "Platform/Image/PixelFormatRounding.h"
#include "Platform/Image/SimdFloat4.h"

#include <algorithm>
#include <cmath>

namespace tw {

// Sampling helpers for region kernels. Coordinates are in input pixels with
// pixel centres at integer positions.

// Pixels [x, x + count) of row y as floats: the input's own, or its halves
// converted into `scratch` (room for `count` pixels) for a kernel that takes
// halves. The floats are the ones a float input of the same values holds.
inline const float* rowPixels(const KernelInput& input, int x, int y, int count, float* scratch) {
    const std::size_t offset = static_cast<std::size_t>(y) * input.rowStride + static_cast<std::size_t>(x) * 4;
    if (!input.halves) return input.rgba + offset;
    halvesToFloats(input.halves + offset, scratch, static_cast<std::size_t>(count) * 4);
    return scratch;
}

// The pixel at (x, y), clamped to the input's edges (Core Image's clamped-to-extent).
inline const float* pixelClamped(const KernelInput& input, int x, int y) {
    x = std::clamp(x, 0, input.width - 1);
    y = std::clamp(y, 0, input.height - 1);
    return input.rgba + static_cast<std::size_t>(y) * input.rowStride + static_cast<std::size_t>(x) * 4;
}

// Bilinear sample at (x, y) with clamped edges, written to out[0..3]. The input must not be empty.
inline void sampleBilinear(const KernelInput& input, float x, float y, float* out) {
    const float fx = std::floor(x), fy = std::floor(y);
    const float tx = x - fx, ty = y - fy;
    const int ix = static_cast<int>(std::clamp(fx, -1.0f, static_cast<float>(input.width)));
    const int iy = static_cast<int>(std::clamp(fy, -1.0f, static_cast<float>(input.height)));
    using simd::load;
    const simd::Float4 top = simd::lerp(load(pixelClamped(input, ix, iy)), load(pixelClamped(input, ix + 1, iy)), tx);
    const simd::Float4 bottom =
        simd::lerp(load(pixelClamped(input, ix, iy + 1)), load(pixelClamped(input, ix + 1, iy + 1)), tx);
    simd::store(out, simd::lerp(top, bottom, ty));
}

} // namespace tw
