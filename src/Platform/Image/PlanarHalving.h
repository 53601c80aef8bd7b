#pragma once

#include <cstddef>
#include <cstdint>

namespace tw {

// One level down an image pyramid: each output pixel is the mean of a 2×2 block
// of the source, so output pixel (i, k) sits at source position (2i + 0.5, 2k + 0.5)
// and the levels keep an exact factor of two between them. The output is
// (width / 2) × (height / 2) (integer division); an odd last row or column of the
// source has no block of its own and is left out. Strides count elements.
void halvePlanar(const float* source, int width, int height, std::size_t sourceStride, float* output,
                 std::size_t outputStride);
void halvePlanar(const std::uint8_t* source, int width, int height, std::size_t sourceStride, float* output,
                 std::size_t outputStride);

// Unsigned 8-bit samples to floats of the same value (0 ... 255, not normalised).
void widenPlanar(const std::uint8_t* source, int width, int height, std::size_t sourceStride, float* output,
                 std::size_t outputStride);

} // namespace tw
