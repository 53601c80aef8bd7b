#pragma once

#include "Platform/Image/PixelBuffer.h"

namespace tw {

// Returns the upright image for an EXIF orientation (1...8); other values leave it as is.
PixelBuffer applyExifOrientation(const PixelBuffer& stored, int orientation);

} // namespace tw
