#pragma once

namespace tw {

struct ImageDecodeOptions {
    bool applyOrientation = true;
    // Longest side of the result in pixels after orientation; 0 keeps the full size.
    // Larger images are scaled down (area average; JPEG also uses libjpeg's DCT
    // scaling first), smaller ones are never scaled up.
    int maxPixelSize = 0;
    // Used when `maxPixelSize` is 0: the decoder may give a smaller picture it
    // reaches on its own, with no resampling after (JPEG's DCT scaling in eighths,
    // 1/8 ... 7/8, the longest side kept at least this long; other formats decode
    // at full size). For a caller that resamples to its own size, and needs only
    // that much of a large photo. 0 keeps the full size.
    int reducedDecodeFloor = 0;
};

} // namespace tw
