#pragma once

#include "Platform/Image/HalfPixelBuffer.h"
#include "Platform/Image/ImageTypes.h"
#include "Platform/Image/PixelBuffer.h"

#include <string_view>

namespace tw {

// The one place that checks sizes and buffers. Graph builders and the executor
// call these; a failure is a programming error and throws std::invalid_argument
// naming what was wrong.

// Largest side a node may have; keeps pixel counts and float offsets in range.
inline constexpr int kMaxImageSide = 1 << 16;

// A node size: neither side negative nor past kMaxImageSide.
ImageSize checkedSize(ImageSize size, std::string_view what);

// A caller's buffer: its sides valid and its float count width * height * 4.
void checkPixelBuffer(const PixelBuffer& buffer, std::string_view what);

// Makes `buffer` `size` big, reallocating only when its size differs; the
// pixels are left unset for a render that writes them all.
void prepareBuffer(PixelBuffer& buffer, ImageSize size);
void prepareHalves(HalfPixelBuffer& buffer, ImageSize size);

} // namespace tw
