#pragma once

#include "Platform/Foundation/MediaTime.h"
#include "Platform/Media/Asset.h"
#include "Platform/Media/MediaError.h"
#include "Platform/Media/MediaGeometry.h"
#include "Platform/Media/MediaPixelBuffer.h"

#include <cstddef>
#include <expected>
#include <functional>
#include <span>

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

    // The images at `times` (ascending), each chosen as `copyImage` would,
    // handed to `deliver` with its index as soon as it is made; `deliver`
    // returns false to stop. One reading serves times close together: each
    // is decoded on from the one before instead of from its key frame again,
    // which for frames inside one long group of pictures is many times faster.
    using ImageHandler = std::function<bool(std::size_t index, std::expected<GeneratedImage, MediaError> image)>;
    void copyImages(std::span<const MediaTime> times, const ImageHandler& deliver) const;

private:
    Asset asset_;
};

} // namespace tw
