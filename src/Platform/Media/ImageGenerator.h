#pragma once

#include "Platform/Foundation/MediaTime.h"
#include "Platform/Media/Asset.h"
#include "Platform/Media/MediaError.h"
#include "Platform/Media/MediaGeometry.h"
#include "Platform/Media/MediaPixelBuffer.h"

#include <expected>

namespace tw {

struct GeneratedImage {
    MediaPixelBuffer image;
    MediaTime actualTime;
};

// Single frames of an asset's first video track.
class ImageGenerator {
public:
    explicit ImageGenerator(Asset asset) : asset_(std::move(asset)) {}

    // Any frame starting within [time - before, time + after] will do; the
    // cheapest is taken (the keyframe reading starts at, when it is inside).
    // Zero tolerances ask for the frame that shows at the time exactly.
    MediaTime requestedTimeToleranceBefore = MediaTime::positiveInfinity;
    MediaTime requestedTimeToleranceAfter = MediaTime::positiveInfinity;
    // Fit inside this box, keeping the aspect; zero sides are no limit.
    MediaSize maximumSize;
    // Rotate / flip by the track's matrix, so the picture stands as shown.
    bool appliesPreferredTrackTransform = false;
    // bgra8, rgba16 or rgbaHalf.
    MediaPixelFormat pixelFormat = MediaPixelFormat::bgra8;

    std::expected<GeneratedImage, MediaError> copyImage(const MediaTime& time) const;

private:
    Asset asset_;
};

} // namespace tw
