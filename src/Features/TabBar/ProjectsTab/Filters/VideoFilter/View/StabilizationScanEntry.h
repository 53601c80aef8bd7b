#pragma once

#include "Platform/Media/MediaGeometry.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace tw {

// An analysed frame's pixels as the scan overlay keeps them: a full-range luma
// plane and an interleaved Cb, Cr plane, both packed without row gaps.
struct StabilizationScanPicture {
    int width = 0, height = 0;             // luma plane
    int chromaWidth = 0, chromaHeight = 0; // chroma plane, in Cb, Cr pairs
    std::vector<std::uint8_t> luma;        // width x height
    std::vector<std::uint8_t> chroma;      // 2 x chromaWidth x chromaHeight
};

// What the overlay draws over one frame, in the frame's pixels (origin top
// left, y down).
struct StabilizationScanDrawing {
    struct Dot {
        double x = 0, y = 0, radius = 0, white = 0, alpha = 0;
    };
    struct Line {
        double fromX = 0, fromY = 0, toX = 0, toY = 0, alpha = 0;
    };
    MediaSize size;
    std::vector<Dot> dots;
    std::vector<Line> lines;
};

// One frame ready to be replayed.
struct StabilizationScanEntry {
    std::int64_t index = 0;
    std::int64_t count = 0;
    std::optional<StabilizationScanPicture> picture;
    StabilizationScanDrawing drawing;
};

} // namespace tw
