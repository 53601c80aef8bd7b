#pragma once

#include "Platform/Image/HalfPixelBuffer.h"
#include "Platform/Image/PixelBuffer.h"

#include <cstddef>
#include <cstdint>
#include <expected>
#include <span>
#include <vector>

namespace tw {

// Conversions between PixelBuffers (float RGBA, linear, non-premultiplied) and
// interleaved integer pixels encoded with the sRGB transfer (IEC 61966-2-1), as
// image files store them. Alpha is linear and straight in both. Channel layouts:
// 1 grey, 2 grey + alpha, 3 RGB, 4 RGBA. Grey written out is the Rec.709
// luminance of the linear colour; grey read in fills R, G and B. 16-bit values
// are native-endian. Writing clamps to 0...1 and rounds to the nearest code.

enum class PixelConversionError {
    invalidSize,         // a side is not positive or too large
    invalidChannelCount, // channels outside 1...4
    bufferTooSmall,      // fewer elements than width, height, channels and stride need
};

// A description of interleaved pixels. `rowStride` is in elements (bytes for
// 8-bit, uint16 values for 16-bit); 0 means width * channels.
struct InterleavedLayout {
    int width = 0;
    int height = 0;
    int channels = 4;
    std::size_t rowStride = 0;
};

std::expected<PixelBuffer, PixelConversionError> pixelBufferFromSRGB8(std::span<const std::uint8_t> data,
                                                                      InterleavedLayout layout);
std::expected<PixelBuffer, PixelConversionError> pixelBufferFromSRGB16(std::span<const std::uint16_t> data,
                                                                       InterleavedLayout layout);

// Tightly packed (row stride width * channels).
std::expected<std::vector<std::uint8_t>, PixelConversionError> srgb8FromPixelBuffer(const PixelBuffer& pixels,
                                                                                    int channels = 4);
std::expected<std::vector<std::uint16_t>, PixelConversionError> srgb16FromPixelBuffer(const PixelBuffer& pixels,
                                                                                      int channels = 4);
// The same 8-bit codes from halves (a render kept as halves): those of the same values given as floats.
std::expected<std::vector<std::uint8_t>, PixelConversionError> srgb8FromHalfPixelBuffer(const HalfPixelBuffer& pixels,
                                                                                        int channels = 4);

} // namespace tw
