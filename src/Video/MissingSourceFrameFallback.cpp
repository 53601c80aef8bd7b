/*
 * Keeps the last rendered image under a lock shared by writer and reader; until one is stored, the
 * answer is a blank image, negative sides counting as zero.
 */
#include "Video/MissingSourceFrameFallback.h"

#include <algorithm>

namespace tw {

void MissingSourceFrameFallback::remember(const Image& rendered) {
    std::lock_guard guard(lock_);
    lastRendered_ = rendered;
}

Image MissingSourceFrameFallback::frame(ImageSize renderSize) const {
    std::lock_guard guard(lock_);
    if (lastRendered_) return *lastRendered_;
    return Image::fromPixels(PixelBuffer(std::max(renderSize.width, 0), std::max(renderSize.height, 0)));
}

} // namespace tw
