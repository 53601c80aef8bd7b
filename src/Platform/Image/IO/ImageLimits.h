#pragma once

#include <cstdint>

namespace tw {

// Larger images are refused before pixel memory is reserved: a 300 MP float RGBA
// buffer is already 4.8 GB, and hostile headers claim far more.
inline constexpr int kMaxImageSide = 30000;
inline constexpr std::int64_t kMaxImagePixels = 300'000'000;

inline bool exceedsImageLimits(std::int64_t width, std::int64_t height)
{
    return width > kMaxImageSide || height > kMaxImageSide || width * height > kMaxImagePixels;
}

// What a decoder may hold of one image's samples before it converts them: a file
// lays out at most this many bytes per pixel (sixteen 16-bit samples, well past
// RGB, alpha and a few extra channels), and never more in all than the largest
// 16-bit RGBA image within the limits above.
inline constexpr std::int64_t kMaxSampleBytesPerPixel = 32;
inline constexpr std::int64_t kMaxDecodedSampleBytes = kMaxImagePixels * 8;

// For sizes already within exceedsImageLimits, so the products cannot overflow.
inline bool exceedsSampleLimits(std::int64_t width, std::int64_t height, std::int64_t bitsPerPixel)
{
    const std::int64_t bytesPerPixel = (bitsPerPixel + 7) / 8;
    return bytesPerPixel > kMaxSampleBytesPerPixel || width * height * bytesPerPixel > kMaxDecodedSampleBytes;
}

} // namespace tw
