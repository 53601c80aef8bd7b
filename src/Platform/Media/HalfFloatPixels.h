#pragma once

#include "Platform/Image/PixelBuffer.h"
#include "Platform/Media/MediaPixelBuffer.h"

namespace tw {

// Float RGBA to and from rgbaHalf buffers without clamping: the wide-colour
// path keeps values below 0 and above 1 (out-of-gamut colours, HDR
// highlights) through its half-float frames. Non-finite values become 0.
MediaPixelBuffer halfFloatPixelBuffer(const PixelBuffer& pixels, const ColorTagSet& tags);
// `half` must be rgbaHalf.
PixelBuffer floatPixels(const MediaPixelBuffer& half);

} // namespace tw
