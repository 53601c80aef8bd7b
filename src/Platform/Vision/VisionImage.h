#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tw {

// 8-bit grey pixels, row-major, `rowStride` bytes a row, row 0 at the top of
// the picture. Registration reads it in the y-up frame of ImageRegistration.
struct VisionImageView {
    const std::uint8_t* data = nullptr;
    int width = 0;
    int height = 0;
    std::size_t rowStride = 0;
};

// An image the registration layer made (a translated copy); tight rows.
struct VisionImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;

    VisionImageView view() const { return {pixels.data(), width, height, static_cast<std::size_t>(width)}; }
};

} // namespace tw
