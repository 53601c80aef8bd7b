#pragma once

#include "Platform/Image/PixelBuffer.h"

#include <cstddef>
#include <cstdint>

namespace tw {

// Rows of float RGBA pixels as they lie in memory: row y of an image starts at
// data + (y - firstRow) * stride floats. A view of a whole PixelBuffer, or of a
// band of rows that stands for the same rows of a larger image, so code that
// addresses pixels by their image coordinates runs unchanged on either.
template <typename Float>
struct BasicFloatRows {
    Float* data = nullptr;
    std::size_t stride = 0; // floats per row
    int firstRow = 0;

    Float* pixel(int x, int y) const {
        return data + static_cast<std::size_t>(y - firstRow) * stride + 4 * static_cast<std::size_t>(x);
    }
    BasicFloatRows<const float> readOnly() const { return {data, stride, firstRow}; }
};

using FloatRows = BasicFloatRows<const float>;
using MutableFloatRows = BasicFloatRows<float>;
// The same rows kept as IEEE halves (HalfPixelBuffer), `stride` halves a row.
using MutableHalfRows = BasicFloatRows<std::uint16_t>;

inline FloatRows rowsOf(const PixelBuffer& buffer) {
    return {buffer.rgba.data(), 4 * static_cast<std::size_t>(buffer.width), 0};
}

inline MutableFloatRows rowsOf(PixelBuffer& buffer) {
    return {buffer.rgba.data(), 4 * static_cast<std::size_t>(buffer.width), 0};
}

} // namespace tw
