#pragma once

#include "Platform/Image/PixelBuffer.h"

namespace tw {

// The picture drawn over opaque black into an 8-bit sRGB bitmap: alpha 1
// everywhere, transparent areas black, colours clipped to what eight bits of
// sRGB hold. What a JPEG file keeps, so a still written and read back looks
// the way it was drawn. Never fails; an empty buffer comes back empty.
PixelBuffer opaqueImageOnFill(const PixelBuffer& image);

} // namespace tw
