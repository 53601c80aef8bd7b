#pragma once

#include <cstddef>
#include <vector>

namespace tw {

// Float RGBA pixels, row-major, tightly packed (4 floats per pixel), non-premultiplied,
// in extended linear sRGB unless a caller says otherwise.
struct PixelBuffer {
    int width = 0;
    int height = 0;
    std::vector<float> rgba;

    PixelBuffer() = default;
    PixelBuffer(int w, int h) : width(w), height(h), rgba(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 0.0f) {}

    float* pixel(int x, int y) { return rgba.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4; }
    const float* pixel(int x, int y) const { return rgba.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4; }
    std::size_t pixelCount() const { return static_cast<std::size_t>(width) * static_cast<std::size_t>(height); }
};

} // namespace tw
