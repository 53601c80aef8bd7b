#pragma once

#include "Platform/Media/MediaGeometry.h"
#include "Platform/Media/MediaPixelBuffer.h"
#include "Stabilization/StabilizationScanPoint.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace tw {

// One analysed frame as the scan overlay sees it: the frame itself (shared, not
// copied), where it sits in the analysis, and its tracked points.
struct StabilizationScanFrame {
    std::shared_ptr<const MediaPixelBuffer> image;
    MediaSize size;                // pixels
    std::int64_t frameIndex = 0;   // position of this frame in the analysis
    std::int64_t frameCount = 0;   // frames the analysis will visit
    std::vector<StabilizationScanPoint> points;
};

} // namespace tw
