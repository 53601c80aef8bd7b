#pragma once

#include "Platform/Media/ColorTagSet.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace tw {

enum class MediaPixelFormat {
    bgra8,       // packed B, G, R, A bytes
    rgba16,      // packed R, G, B, A, 16-bit unsigned, native (little) endian
    rgbaHalf,    // packed R, G, B, A, 16-bit IEEE half floats
    yuv420p,     // three planes, 8-bit, chroma halved both ways
    yuv420p10,   // three planes, 10-bit in the low bits of 16-bit words
    nv12,        // luma plane + interleaved CbCr plane, 8-bit, 4:2:0
    p010,        // luma plane + interleaved CbCr plane, 10-bit in the high bits of 16-bit words, 4:2:0
    yuv422p10,   // three planes, 10-bit low bits, chroma halved horizontally
};

std::string_view mediaPixelFormatName(MediaPixelFormat format);
int planeCount(MediaPixelFormat format);
bool isRGB(MediaPixelFormat format);
int bitsPerComponent(MediaPixelFormat format);

// Decoded or to-be-encoded pixels: up to three planes of bytes with their row
// strides, and the colour tags that say how to read them. Values are as coded
// (gamma-encoded R'G'B' or Y'CbCr); converting into the working space is the
// compositor's job.
struct MediaPixelBuffer {
    MediaPixelFormat format = MediaPixelFormat::bgra8;
    int width = 0;
    int height = 0;
    std::array<std::vector<std::uint8_t>, 3> planes;
    std::array<std::size_t, 3> strides{};
    ColorTagSet colorTags;

    // Zero-filled planes with tight strides; sides of 4:2:x formats must be even.
    static MediaPixelBuffer make(MediaPixelFormat format, int width, int height);
    // Whether the planes and strides are exactly those `make` gives this shape.
    bool hasTightLayout() const;

    std::uint8_t* row(int plane, int y) { return planes[plane].data() + strides[plane] * static_cast<std::size_t>(y); }
    const std::uint8_t* row(int plane, int y) const {
        return planes[plane].data() + strides[plane] * static_cast<std::size_t>(y);
    }
    bool isEmpty() const { return width <= 0 || height <= 0; }
};

} // namespace tw
