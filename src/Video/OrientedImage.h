#pragma once

#include "Platform/Image/PixelBuffer.h"

#include <memory>

namespace tw {

// A rendered picture as stored, with the EXIF orientation (1 = upright) it is
// to be shown in. The pixels are shared with the rendered image they come
// from: a 24 MP photo's floats are 384 MB, and a save must not hold a copy.
struct OrientedImage {
    std::shared_ptr<const PixelBuffer> pixels;
    int orientation = 1;
};

} // namespace tw
