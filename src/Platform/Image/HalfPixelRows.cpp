#include "Platform/Image/HalfPixelRows.h"

#include "Platform/Image/ImageChecks.h"
#include "Platform/Image/ParallelTiles.h"
#include "Platform/Image/PixelFormatRounding.h"

namespace tw {

HalfPixelRows::HalfPixelRows(const PixelBuffer& pixels) : width_(pixels.width), height_(pixels.height) {
    checkPixelBuffer(pixels, "HalfPixelRows");
    halves_.resize(pixels.pixelCount() * 4);
    const std::size_t stride = 4 * static_cast<std::size_t>(width_);
    forEachBand(size(), 0, [&](int first, int end) {
        floatsToHalves(pixels.pixel(0, first), halves_.data() + stride * static_cast<std::size_t>(first),
                       stride * static_cast<std::size_t>(end - first));
    });
}

void HalfPixelRows::readRows(int firstRow, int endRow, const MutableFloatRows& into) const {
    const std::size_t stride = 4 * static_cast<std::size_t>(width_);
    for (int y = firstRow; y < endRow; ++y)
        halvesToFloats(halves_.data() + stride * static_cast<std::size_t>(y), into.pixel(0, y), stride);
}

} // namespace tw
