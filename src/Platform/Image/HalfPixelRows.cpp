/*
 * Rounds a float picture to halves once, band by band, and widens the requested rows back to
 * floats on demand.
 */
#include "Platform/Image/HalfPixelRows.h"

#include "Platform/Image/ImageChecks.h"
#include "Platform/Image/ParallelTiles.h"
#include "Platform/Image/PixelFormatRounding.h"

namespace tw {

HalfPixelRows::HalfPixelRows(const PixelBuffer& pixels) {
    // This check comes first because the allocation and row pointers below rely on the picture's
    // size.
    checkPixelBuffer(pixels, "HalfPixelRows");
    halves_ = HalfPixelBuffer::unfilled(pixels.width, pixels.height);
    const std::size_t stride = 4 * static_cast<std::size_t>(pixels.width);
    forEachBand(size(), 0, [&](int first, int end) {
        // Rows lie without gaps, so a band converts as one run: 4 rows of 100 pixels are 1600
        // values.
        floatsToHalves(pixels.pixel(0, first), halves_.pixel(0, first), stride * static_cast<std::size_t>(end - first));
    });
}

void HalfPixelRows::readRows(int firstRow, int endRow, const MutableFloatRows& into) const {
    const std::size_t stride = 4 * static_cast<std::size_t>(halves_.width);
    for (int y = firstRow; y < endRow; ++y) halvesToFloats(halves_.pixel(0, y), into.pixel(0, y), stride);
}

} // namespace tw
