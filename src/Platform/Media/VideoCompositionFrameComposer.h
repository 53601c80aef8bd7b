#pragma once

#include "Platform/Media/Asset.h"
#include "Platform/Media/MediaError.h"
#include "Platform/Media/MediaFramePool.h"
#include "Platform/Media/VideoComposition.h"

#include <expected>
#include <memory>

namespace tw {

// Runs decoded frames of one video track through a composition, for a
// reader's composition output and for a player item: picks the format the
// compositor reads sources in, hands each frame to the compositor (the
// default one when the composition has none) as a request, and waits for it.
class VideoCompositionFrameComposer {
public:
    // The timing track is the composition's, else the asset's first video
    // track. A player applies the render scale (frames are drawn at the
    // render size times the scale, even sides); a reader always draws at the
    // render size.
    static std::expected<std::shared_ptr<VideoCompositionFrameComposer>, MediaError> make(
        const Asset& asset, VideoComposition composition, bool appliesRenderScale = false);

    const Asset& asset() const { return asset_; }
    int sourceTrackID() const { return trackID_; }
    // The first format the compositor accepts whose depth suits the track
    // (above 8 bits for 10-bit sources), else its first.
    MediaPixelFormat sourcePixelFormat() const { return sourceFormat_; }
    const VideoComposition& composition() const { return composition_; }
    const VideoCompositionRenderContext& renderContext() const { return renderContext_; }

    // `source` in sourcePixelFormat(); the result in the compositor's render format at the render size.
    // With `spent`, the source goes there once the compositor has read it, for the next frame's conversion.
    std::expected<MediaPixelBuffer, MediaError> compose(MediaPixelBuffer source, const MediaTime& time,
                                                        MediaFramePool* spent = nullptr) const;
    // Stops every request in flight (their compose calls return `cancelled`).
    void cancelAll() const;

private:
    explicit VideoCompositionFrameComposer(Asset asset) : asset_(std::move(asset)) {}
    std::shared_ptr<const VideoCompositionInstruction> instructionAt(const MediaTime& time) const;

    VideoComposition composition_;
    std::shared_ptr<VideoCompositing> compositor_;
    VideoCompositionRenderContext renderContext_;
    int trackID_ = 0;
    MediaPixelFormat sourceFormat_ = MediaPixelFormat::bgra8;
    Asset asset_;
    std::filesystem::path file_;
};

} // namespace tw
