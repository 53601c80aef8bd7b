#pragma once

#include "Platform/Image/PixelBuffer.h"

namespace tw {

// A rendered picture as stored, with the EXIF orientation (1 = upright) it is
// to be shown in.
struct OrientedImage {
    PixelBuffer pixels;
    int orientation = 1;
};

} // namespace tw
