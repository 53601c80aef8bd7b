#pragma once

namespace tw {

struct ImageDecodeOptions {
    bool applyOrientation = true;
    // Longest side of the result in pixels after orientation; 0 keeps the full size.
    // Larger images are scaled down (area average; JPEG also uses libjpeg's DCT
    // scaling first), smaller ones are never scaled up.
    int maxPixelSize = 0;
};

} // namespace tw
