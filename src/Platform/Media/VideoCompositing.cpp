/*
 * Carries one frame to compose between the thread that wants it and the compositor that draws it.
 * The waiter blocks in wait() while the compositor reads the source frames and calls one of the
 * finish functions. These all go through settle(), which records the first outcome and wakes the
 * waiter, who then moves the results out with the take functions. One mutex guards outcome, frame
 * and error; sourceFrame() and sourceTrackIDs() read the source map without it.
 */
#include "Platform/Media/VideoCompositing.h"

#include <utility>

namespace tw {

MediaPixelBuffer VideoCompositionRenderContext::newPixelBuffer() const {
    MediaPixelBuffer buffer = MediaPixelBuffer::make(pixelFormat, width, height);
    buffer.colorTags = colorTags;
    return buffer;
}

AsynchronousVideoCompositionRequest::AsynchronousVideoCompositionRequest(
    std::map<int, MediaPixelBuffer> sourceFrames, MediaTime compositionTime, VideoCompositionRenderContext renderContext,
    std::shared_ptr<const VideoCompositionInstruction> instruction)
    : sourceFrames_(std::move(sourceFrames)), compositionTime_(compositionTime),
      renderContext_(std::move(renderContext)), instruction_(std::move(instruction)) {}

const MediaPixelBuffer* AsynchronousVideoCompositionRequest::sourceFrame(int trackID) const {
    const auto it = sourceFrames_.find(trackID);
    // An empty buffer counts as no frame, though sourceTrackIDs() still lists its track. The
    // pointer leads into the request's own map, so it must not be used once takeSourceFrames() has
    // emptied that.
    return it == sourceFrames_.end() || it->second.isEmpty() ? nullptr : &it->second;
}

std::vector<int> AsynchronousVideoCompositionRequest::sourceTrackIDs() const {
    std::vector<int> ids;
    for (const auto& [id, frame] : sourceFrames_) ids.push_back(id);
    return ids;
}

void AsynchronousVideoCompositionRequest::settle(Outcome outcome, std::optional<MediaPixelBuffer> frame,
                                                 std::optional<MediaError> error) {
    {
        std::lock_guard guard(lock_);
        // The first outcome wins: a frame finished after a cancel is dropped here, and the waiter
        // still sees `cancelled`.
        if (outcome_ != Outcome::pending) return;
        outcome_ = outcome;
        frame_ = std::move(frame);
        error_ = std::move(error);
    }
    finished_.notify_all();
}

void AsynchronousVideoCompositionRequest::finish(MediaPixelBuffer composedFrame) {
    settle(Outcome::composed, std::move(composedFrame), std::nullopt);
}

void AsynchronousVideoCompositionRequest::finish(MediaError error) { settle(Outcome::failed, std::nullopt, std::move(error)); }

void AsynchronousVideoCompositionRequest::finishCancelledRequest() {
    settle(Outcome::cancelled, std::nullopt, std::nullopt);
}

AsynchronousVideoCompositionRequest::Outcome AsynchronousVideoCompositionRequest::wait() {
    std::unique_lock guard(lock_);
    // The predicate also covers a finish that came before this wait, whose notification nobody
    // heard.
    finished_.wait(guard, [&] { return outcome_ != Outcome::pending; });
    return outcome_;
}

AsynchronousVideoCompositionRequest::Outcome AsynchronousVideoCompositionRequest::outcome() const {
    std::lock_guard guard(lock_);
    return outcome_;
}

MediaPixelBuffer AsynchronousVideoCompositionRequest::takeComposedFrame() {
    std::lock_guard guard(lock_);
    MediaPixelBuffer frame = frame_ ? std::move(*frame_) : MediaPixelBuffer{};
    // Moving the frame out leaves the optional engaged; the reset makes a second take return an
    // empty buffer.
    frame_.reset();
    return frame;
}

std::map<int, MediaPixelBuffer> AsynchronousVideoCompositionRequest::takeSourceFrames() {
    std::lock_guard guard(lock_);
    if (outcome_ != Outcome::composed && outcome_ != Outcome::failed) return {};
    return std::exchange(sourceFrames_, {});
}

std::optional<MediaError> AsynchronousVideoCompositionRequest::error() const {
    std::lock_guard guard(lock_);
    return error_;
}

} // namespace tw
