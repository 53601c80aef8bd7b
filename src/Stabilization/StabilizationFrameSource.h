#pragma once

#include "Platform/Media/Asset.h"
#include "Platform/Media/MediaGeometry.h"
#include "Platform/Media/MediaPixelBuffer.h"
#include "Platform/Media/MediaReader.h"

#include <expected>
#include <memory>
#include <optional>

namespace tw {

// The analysis's frames: a video track decoded to 8-bit nv12 at the render
// size (block means where that is a whole fraction of the coded size),
// upright (the reader turns them by the track's matrix when it moves whole
// pixels; any other matrix is read as coded).
class StabilizationFrameSource {
public:
    struct Frame {
        std::shared_ptr<const MediaPixelBuffer> image;
        double seconds = 0;
    };

    // `renderSize` is upright (after the turns); both sides even.
    static std::expected<StabilizationFrameSource, MediaError> open(const Asset& asset, const AssetTrack& track,
                                                                    MediaSize renderSize,
                                                                    const std::optional<MediaTimeRange>& range);

    // The next frame in presentation order; none once the track is drained or
    // the read failed (see `failure`).
    std::optional<Frame> next();
    std::optional<MediaError> failure() const;

private:
    StabilizationFrameSource() = default;
    std::shared_ptr<MediaReader> reader_;
    std::shared_ptr<MediaReaderVideoOutput> output_;
};

} // namespace tw
