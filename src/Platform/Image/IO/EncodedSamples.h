#pragma once

#include <cstdint>
#include <vector>

#include "Platform/Image/HalfPixelBuffer.h"
#include "Platform/Image/PixelBuffer.h"

namespace tw {

// Interleaved sRGB-encoded integer samples ready for a codec (RGB or RGBA).
struct EncodedSamples {
    int width = 0;
    int height = 0;
    int channels = 3;  // 3 or 4
    int bitDepth = 8;  // 8 or 16
    std::vector<std::uint8_t> samples8;
    std::vector<std::uint16_t> samples16;

    std::size_t rowLength() const { return static_cast<std::size_t>(width) * static_cast<std::size_t>(channels); }
    const std::uint8_t* row8(int y) const { return samples8.data() + static_cast<std::size_t>(y) * rowLength(); }
    const std::uint16_t* row16(int y) const { return samples16.data() + static_cast<std::size_t>(y) * rowLength(); }
};

// Clamps linear sRGB to 0...1, applies the sRGB transfer and rounds; alpha is linear.
EncodedSamples quantizeToSRGB(const PixelBuffer& pixels, int bitDepth, bool includeAlpha);
// The same from halves: the samples of the same values given as floats.
EncodedSamples quantizeToSRGB(const HalfPixelBuffer& pixels, int bitDepth, bool includeAlpha);

} // namespace tw
