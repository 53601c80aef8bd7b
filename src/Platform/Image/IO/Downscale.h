#pragma once

#include "Platform/Image/PixelBuffer.h"

#include <functional>

namespace tw {

// Scales down so the longest side is at most `maxPixelSize`, by area averaging
// (each output pixel is the coverage-weighted mean of the input it covers, colours
// weighted by alpha so transparent pixels do not darken edges). Never scales up.
PixelBuffer downscaleToFit(const PixelBuffer& source, int maxPixelSize);
// The same, working in the source's own memory: a decoder's full-size buffer
// is not copied once more on its way down.
PixelBuffer downscaleToFit(PixelBuffer&& source, int maxPixelSize);
// The same for a `width` x `height` picture that `row` writes a row at a time
// (`width` RGBA pixels of row y to its second argument), read once from top to
// bottom: the same floats, without the picture ever whole in memory.
using RowWriter = std::function<void(int y, float* row)>;
PixelBuffer downscaleToFit(int width, int height, const RowWriter& row, int maxPixelSize);

} // namespace tw
