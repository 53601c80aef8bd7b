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

} // namespace tw
