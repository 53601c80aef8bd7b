/*
 * Resizes an image in up to two steps, falling back to the last good image when a filter returns
 * nothing.
 */
#include "Video/ResizeForExport.h"

#include "Platform/Image/Filters.h"

#include <algorithm>

namespace tw {

Image resizeForExport(const Image& image, ImageSize target) {
    if (image.isNull() || target.isEmpty() || image.size() == target) return image;
    const double widthRatio = double(image.width()) / std::max(target.width, 1);
    const double heightRatio = double(image.height()) / std::max(target.height, 1);
    Image scaled = image;
    if (std::max(widthRatio, heightRatio) > 1.2) {
        // One factor scales both sides: 4000x3000 for a 1000x1000 target becomes about 1333x1000,
        // and the resample below fixes the width.
        const Image lanczos = filters::lanczosScale(image, float(double(target.height) / image.height()), 1.0f);
        if (lanczos) scaled = lanczos;
    }
    if (scaled.size() == target) return scaled;
    const Image resized = filters::resample(scaled, target);
    return resized ? resized : scaled;
}

} // namespace tw
