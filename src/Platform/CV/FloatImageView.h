#pragma once

#include <cstddef>
#include <cstdint>

namespace tw::cvops {

// A view of float RGBA pixels (4 floats a pixel), row-major, `rowStride` floats a row.
struct ConstFloatImageView {
    const float* data = nullptr;
    int width = 0;
    int height = 0;
    std::size_t rowStride = 0;
};

// The same pixels kept as IEEE half floats (4 halves a pixel, `rowStride` halves a row).
struct ConstHalfImageView {
    const std::uint16_t* data = nullptr;
    int width = 0;
    int height = 0;
    std::size_t rowStride = 0;
};

// The rectangle of a larger output that one call writes: `data` points at the
// rectangle's first pixel; (x, y) is where that pixel sits in the whole output.
struct OutputRegion {
    float* data = nullptr;
    std::size_t rowStride = 0;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// How samples outside the source are read.
enum class EdgeMode {
    clamp,       // the nearest edge pixel (Core Image's clamped-to-extent)
    transparent, // transparent black
};

} // namespace tw::cvops
