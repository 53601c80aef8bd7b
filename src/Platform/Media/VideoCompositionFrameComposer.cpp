/*
 * Turns decoded frames of one track into composed frames by way of a compositor that may work on
 * other threads. make() settles everything that stays fixed: the track, the compositor, the source
 * format and the render context. compose() then finds the instruction for a time, wraps the frame
 * in a request, starts it and blocks until the compositor finishes it. Composed, failed and
 * cancelled requests come back as a frame or an error.
 */
#include "Platform/Media/VideoCompositionFrameComposer.h"

#include "Platform/Media/DefaultVideoCompositor.h"

#include <algorithm>

namespace tw {

namespace {

bool deepTrack(const AssetTrack& track) {
    // A description without a bit depth counts as 8 bits; one deep description is enough to make
    // the track deep.
    return std::ranges::any_of(track.formatDescriptions, [](const FormatDescription& d) { return d.bitsPerComponent.value_or(8) > 8; });
}

MediaPixelFormat chooseSourceFormat(const std::vector<MediaPixelFormat>& accepted, bool deep) {
    if (accepted.empty()) return MediaPixelFormat::bgra8;
    // For a deep track and an accepted list of an 8-bit format followed by a 10-bit one, the
    // second is chosen; if both have 8 bits, none suits and the first is taken.
    const auto suits = [&](MediaPixelFormat f) { return (bitsPerComponent(f) > 8) == deep; };
    const auto it = std::ranges::find_if(accepted, suits);
    return it != accepted.end() ? *it : accepted.front();
}

} // namespace

std::expected<std::shared_ptr<VideoCompositionFrameComposer>, MediaError> VideoCompositionFrameComposer::make(
    const Asset& asset, VideoComposition composition, bool appliesRenderScale) {
    const auto videoTracks = asset.tracks(MediaType::video);
    // A timing track that is named but not found is an error below; there is no fallback to the
    // first video track.
    const AssetTrack* track = composition.sourceTrackIDForFrameTiming != 0
                                  ? asset.track(composition.sourceTrackIDForFrameTiming)
                                  : (videoTracks.empty() ? nullptr : asset.track(videoTracks.front().trackID));
    if (!track || track->mediaType != MediaType::video)
        return std::unexpected(MediaError{MediaErrorCode::noSuchTrack, asset.url(), "the composition has no video track"});
    if (!composition.hasRenderSize())
        return std::unexpected(MediaError{MediaErrorCode::invalidArgument, asset.url(), "the composition has no render size"});
    // The constructor is private, so std::make_shared could not reach it.
    std::shared_ptr<VideoCompositionFrameComposer> composer(new VideoCompositionFrameComposer(asset));
    composer->file_ = asset.url();
    composer->trackID_ = track->trackID;
    composer->compositor_ = composition.customVideoCompositor;
    if (!composer->compositor_) {
        std::map<int, AffineTransform> transforms;
        for (const AssetTrack& t : videoTracks) transforms[t.trackID] = t.preferredTransform;
        composer->compositor_ = std::make_shared<DefaultVideoCompositor>(std::move(transforms));
    }
    composer->sourceFormat_ = chooseSourceFormat(composer->compositor_->sourcePixelFormats(), deepTrack(*track));
    int width = composition.renderWidth, height = composition.renderHeight;
    if (appliesRenderScale && composition.renderScale > 0 && composition.renderScale < 1) {
        // Rounds down to an even side, never below 2: 1080 at 0.625 is 675, which becomes 674.
        // Scales of 1 and above, or 0 and below, leave the size alone.
        const auto scaled = [&](int side) { return std::max(2, static_cast<int>(side * composition.renderScale) / 2 * 2); };
        width = scaled(width), height = scaled(height);
    }
    composer->renderContext_ = {width, height,
                                composer->compositor_->renderContextPixelFormat(),
                                {composition.colorPrimaries, composition.colorTransferFunction,
                                 composition.colorYCbCrMatrix, std::nullopt}};
    // The compositor learns its output size and format here, before compose() can start a first
    // request.
    composer->compositor_->renderContextChanged(composer->renderContext_);
    // Moved last, since the size, scale, colour tags and compositor are read from it above.
    composer->composition_ = std::move(composition);
    return composer;
}

std::shared_ptr<const VideoCompositionInstruction> VideoCompositionFrameComposer::instructionAt(
    const MediaTime& time) const {
    for (const auto& instruction : composition_.instructions) {
        const MediaTimeRange range = instruction->timeRange();
        // The end is exclusive, so where two instructions meet, the later one gets the shared
        // time. Where they overlap, the first in the list wins.
        if (time >= range.start && time < range.end()) return instruction;
    }
    return nullptr;
}

std::expected<MediaPixelBuffer, MediaError> VideoCompositionFrameComposer::compose(MediaPixelBuffer source,
                                                                                   const MediaTime& time,
                                                                                   MediaFramePool* spent) const {
    auto instruction = instructionAt(time);
    // A hand-made composition without instructions still shows its track.
    if (!instruction && composition_.instructions.empty()) instruction = VideoComposition::wholeClipInstruction();
    // Reached when there are instructions but none covers this time: a gap is an error, not a
    // blank frame.
    if (!instruction)
        return std::unexpected(MediaError{MediaErrorCode::invalidState, file_, "no composition instruction at this time"});
    std::map<int, MediaPixelBuffer> frames;
    frames.emplace(trackID_, std::move(source));
    auto request = std::make_shared<AsynchronousVideoCompositionRequest>(std::move(frames), time, renderContext_,
                                                                         std::move(instruction));
    // The request is shared, so a compositor can keep it after this call returns and finish it
    // from another thread.
    compositor_->startVideoCompositionRequest(request);
    const auto outcome = request->wait();
    // Only after the wait, as a pending request gives no source frames back. A cancelled one gives
    // none either, so its buffers don't reach the pool.
    if (spent)
        for (auto& [id, frame] : request->takeSourceFrames()) spent->recycle(std::move(frame));
    switch (outcome) {
    case AsynchronousVideoCompositionRequest::Outcome::composed: return request->takeComposedFrame();
    // The error is present here, because `failed` is only ever set together with one.
    case AsynchronousVideoCompositionRequest::Outcome::failed: return std::unexpected(*request->error());
    default: return std::unexpected(MediaError{MediaErrorCode::cancelled, file_, "the composition request was cancelled"});
    }
}

// A blocked compose() wakes only when its request is finished, so a compositor that overrides this
// call must finish the requests it drops. The base class does nothing, and requests then run to
// their normal end.
void VideoCompositionFrameComposer::cancelAll() const { compositor_->cancelAllPendingVideoCompositionRequests(); }

} // namespace tw
