/*
 * Holds a picture and its two gradients in equally sized buffers addressed by y * w + x. Sizes are
 * checked before the buffers are allocated, gradients are computed from the pixels on request, and
 * halving writes pixels into another plane. Changing the pixels therefore calls for a new
 * computeGradients.
 */
#include "Stabilization/Plane.h"

#include "Platform/Image/PlanarHalving.h"

#include <cstdio>
#include <cstdlib>
#include <limits>

namespace tw {

namespace {

std::size_t checkedArea(std::int64_t w, std::int64_t h) {
    constexpr auto kMaxFloats = static_cast<std::int64_t>(std::numeric_limits<std::ptrdiff_t>::max() / sizeof(float));
    // Dividing the limit by the width tests the product without computing it, as w * h itself
    // could overflow. The w > 0 test avoids a division by zero.
    if (w < 0 || h < 0 || (w > 0 && h > kMaxFloats / w)) {
        std::fprintf(stderr, "Plane: invalid size %lld x %lld\n", static_cast<long long>(w), static_cast<long long>(h));
        std::abort();
    }
    return static_cast<std::size_t>(w * h);
}

} // namespace

Plane::Plane(std::int64_t width, std::int64_t height)
    : w(width), h(height), pixels(checkedArea(width, height), 0.0f), gx(pixels.size(), 0.0f),
      gy(pixels.size(), 0.0f) {}

void Plane::computeGradients() {
    for (std::int64_t y = 0; y < h; ++y) {
        const float* row = pixels.data() + y * w;
        float* gxRow = gx.data() + y * w;
        // Neighbours of 10 and 30 give a gradient of 10 per pixel. A width below 3 has no inner
        // column and writes nothing.
        for (std::int64_t x = 1; x + 1 < w; ++x) gxRow[x] = (row[x + 1] - row[x - 1]) * 0.5f;
    }
    for (std::int64_t y = 1; y + 1 < h; ++y) {
        const float* above = pixels.data() + (y - 1) * w;
        const float* below = pixels.data() + (y + 1) * w;
        float* gyRow = gy.data() + y * w;
        for (std::int64_t x = 0; x < w; ++x) gyRow[x] = (below[x] - above[x]) * 0.5f;
    }
}

Plane Plane::halved() const {
    // Integer division drops an odd last column or row, so 5 × 5 becomes 2 × 2.
    Plane result(w / 2, h / 2);
    halveInto(result);
    return result;
}

void Plane::halveInto(Plane& out) const {
    halvePlanar(pixels.data(), static_cast<int>(w), static_cast<int>(h), static_cast<std::size_t>(w),
                out.pixels.data(), static_cast<std::size_t>(out.w));
}

} // namespace tw
