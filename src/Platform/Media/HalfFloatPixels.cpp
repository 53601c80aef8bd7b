#include "Platform/Media/HalfFloatPixels.h"

#include "Platform/Media/detail/HalfFloat.h"

#include <cmath>

namespace tw {

using namespace media_detail;

MediaPixelBuffer halfFloatPixelBuffer(const PixelBuffer& pixels, const ColorTagSet& tags) {
    MediaPixelBuffer out = MediaPixelBuffer::make(MediaPixelFormat::rgbaHalf, pixels.width, pixels.height);
    out.colorTags = tags;
    for (int y = 0; y < pixels.height; ++y) {
        const float* in = pixels.pixel(0, y);
        auto* dst = reinterpret_cast<std::uint16_t*>(out.row(0, y));
        for (int i = 0; i < pixels.width * 4; ++i) dst[i] = halfFromFloat(std::isfinite(in[i]) ? in[i] : 0.0f);
    }
    return out;
}

PixelBuffer floatPixels(const MediaPixelBuffer& half) {
    PixelBuffer out(half.width, half.height);
    if (half.format != MediaPixelFormat::rgbaHalf) return out;
    for (int y = 0; y < half.height; ++y) {
        const auto* in = reinterpret_cast<const std::uint16_t*>(half.row(0, y));
        float* dst = out.pixel(0, y);
        for (int i = 0; i < half.width * 4; ++i) dst[i] = floatFromHalf(in[i]);
    }
    return out;
}

} // namespace tw
