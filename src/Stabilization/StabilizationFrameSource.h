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
// size, upright. The reader has no composition output with a layer transform
// yet, so the frames are decoded at the coded orientation, scaled there, and
// turned here by the track's whole quarter turns (other transforms are read as
// coded). When that output exists this class becomes a thin wrapper over it.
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

    // nv12 or yuv420p turned clockwise (on screen) by `turns` quarter turns.
    static MediaPixelBuffer rotated(const MediaPixelBuffer& buffer, int turns);

private:
    StabilizationFrameSource() = default;
    std::shared_ptr<MediaReader> reader_;
    std::shared_ptr<MediaReaderVideoOutput> output_;
    int turns_ = 0;
};

} // namespace tw
