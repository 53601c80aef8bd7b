#pragma once

#include "Platform/Image/PixelBuffer.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tw {

// RGBA pixels as IEEE halves (binary16 bits), laid out as PixelBuffer's floats:
// row-major, four a pixel, no gaps. The executor keeps a node's result this
// way when every value in it is a half already (its format rounds it), so the
// buffer holds 8 bytes a pixel instead of 16 and gives the same floats back.
struct HalfPixelBuffer {
    int width = 0;
    int height = 0;
    std::vector<std::uint16_t, UnfilledAllocator<std::uint16_t>> rgba;

    // Left as the memory holds it: the render that takes it writes every pixel.
    static HalfPixelBuffer unfilled(int w, int h) {
        HalfPixelBuffer buffer;
        buffer.width = w;
        buffer.height = h;
        buffer.rgba.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
        return buffer;
    }

    std::uint16_t* pixel(int x, int y) {
        return rgba.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    }
    const std::uint16_t* pixel(int x, int y) const {
        return rgba.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    }
    std::size_t pixelCount() const { return static_cast<std::size_t>(width) * static_cast<std::size_t>(height); }
};

} // namespace tw
