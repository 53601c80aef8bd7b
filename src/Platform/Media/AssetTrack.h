#pragma once

#include "Platform/Foundation/MediaTime.h"
#include "Platform/Foundation/MediaTimeRange.h"
#include "Platform/Media/AffineTransform.h"
#include "Platform/Media/EditSegment.h"
#include "Platform/Media/FormatDescription.h"
#include "Platform/Media/MediaGeometry.h"
#include "Platform/Media/MediaType.h"
#include "Platform/Media/MetadataItem.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tw {

// What an asset knows of one of its tracks, read once when the asset opens.
struct AssetTrack {
    int trackID = 0;
    MediaType mediaType = MediaType::other;
    bool isEnabled = true;
    std::string languageCode;
    std::int32_t naturalTimeScale = 0;
    // On the track's (edited) timeline.
    MediaTimeRange timeRange = MediaTimeRange::zero;
    // Coded picture size; see displaySize() for the size as shown.
    MediaSize naturalSize;
    AffineTransform preferredTransform;
    // Frames per second: FFmpeg's average frame rate (frame count over the
    // track's duration, as movies define it) when the container gives one, else
    // its real base frame rate (the smallest rate that represents every
    // timestamp); 0 for tracks without frames.
    float nominalFrameRate = 0;
    // The shortest sample duration in the track's index; for containers without
    // an index, one over the nominal frame rate. Invalid for non-video tracks.
    MediaTime minFrameDuration = MediaTime::invalid;
    // Bits per second over the whole track.
    float estimatedDataRate = 0;
    std::vector<FormatDescription> formatDescriptions;
    std::vector<MetadataItem> metadata;
    // From the movie's edit list; one identity segment over the track when the
    // file has none.
    std::vector<EditSegment> segments;
    bool canProvideSampleCursors = false;

    // The natural size mapped by the preferred transform, both sides made positive.
    MediaSize displaySize() const;
    // The size of the frames a reader hands out upright (a video output that
    // applies the preferred transform): the display size when the transform
    // moves whole pixels, else the natural size, as such frames stay coded.
    MediaSize uprightSize() const;
};

} // namespace tw
