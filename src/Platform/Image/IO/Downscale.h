#pragma once

#include "Platform/Image/PixelBuffer.h"

namespace tw {

// Scales down so the longest side is at most `maxPixelSize`, by area averaging
// (each output pixel is the coverage-weighted mean of the input it covers, colours
// weighted by alpha so transparent pixels do not darken edges). Never scales up.
PixelBuffer downscaleToFit(const PixelBuffer& source, int maxPixelSize);
// The same, working in the source's own memory: a decoder's full-size buffer
// is not copied once more on its way down.
PixelBuffer downscaleToFit(PixelBuffer&& source, int maxPixelSize);

} // namespace tw
