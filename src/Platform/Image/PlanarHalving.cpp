/*
 * Averages 2×2 blocks of a single-channel plane and converts byte planes to float, with plain
 * scalar loops. Both halvePlanar overloads forward to one template, so byte and float sources go
 * through the same float arithmetic.
 */
#include "Platform/Image/PlanarHalving.h"

namespace tw {

namespace {

// Integer division sets the bounds: a width of 5 gives two outputs, read from columns 0 to 3, and
// a width or height below 2 writes nothing.
template <typename Sample>
void halve(const Sample* source, int width, int height, std::size_t sourceStride, float* output,
           std::size_t outputStride) {
    const int outWidth = width / 2, outHeight = height / 2;
    for (int k = 0; k < outHeight; ++k) {
        const Sample* top = source + static_cast<std::size_t>(2 * k) * sourceStride;
        const Sample* bottom = top + sourceStride;
        float* out = output + static_cast<std::size_t>(k) * outputStride;
        for (int i = 0; i < outWidth; ++i) {
            const auto x = static_cast<std::size_t>(2 * i);
            // Samples become floats before the sum, so byte means keep their fraction: 10, 20, 30
            // and 41 add up to 101 and give 25.25.
            out[i] = (static_cast<float>(top[x]) + static_cast<float>(top[x + 1]) + static_cast<float>(bottom[x]) +
                      static_cast<float>(bottom[x + 1])) *
                     0.25f;
        }
    }
}

} // namespace

void halvePlanar(const float* source, int width, int height, std::size_t sourceStride, float* output,
                 std::size_t outputStride) {
    halve(source, width, height, sourceStride, output, outputStride);
}

void halvePlanar(const std::uint8_t* source, int width, int height, std::size_t sourceStride, float* output,
                 std::size_t outputStride) {
    halve(source, width, height, sourceStride, output, outputStride);
}

void widenPlanar(const std::uint8_t* source, int width, int height, std::size_t sourceStride, float* output,
                 std::size_t outputStride) {
    // Strides step whole rows, so elements between width and outputStride are left untouched.
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* in = source + static_cast<std::size_t>(y) * sourceStride;
        float* out = output + static_cast<std::size_t>(y) * outputStride;
        for (int x = 0; x < width; ++x) out[x] = static_cast<float>(in[x]);
    }
}

} // namespace tw
