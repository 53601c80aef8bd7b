#pragma once

#include "Platform/Foundation/MediaTime.h"
#include "Platform/Foundation/MediaTimeRange.h"
#include "Platform/Media/ColorTagSet.h"
#include "Platform/Media/MediaError.h"
#include "Platform/Media/MediaPixelBuffer.h"

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <variant>
#include <vector>

namespace tw {

// What a composition does over a stretch of its timeline. Compositors derive
// their own instructions and tell them from foreign ones by type.
class VideoCompositionInstruction {
public:
    virtual ~VideoCompositionInstruction() = default;
    virtual MediaTimeRange timeRange() const = 0;
    virtual bool enablePostProcessing() const { return false; }
    virtual bool containsTweening() const { return true; }
    // Absent: every video track.
    virtual std::optional<std::vector<int>> requiredSourceTrackIDs() const { return std::nullopt; }
    // 0: no track passes through undrawn.
    virtual int passthroughTrackID() const { return 0; }
};

// The output side of a compositor: the size, format and tags of the frames it
// must hand back.
struct VideoCompositionRenderContext {
    int width = 0;
    int height = 0;
    MediaPixelFormat pixelFormat = MediaPixelFormat::bgra8;
    ColorTagSet colorTags;

    MediaPixelBuffer newPixelBuffer() const;
};

// One frame to compose. The reader or player that made it waits until the
// compositor finishes it, from any thread, exactly once; later calls are ignored.
class AsynchronousVideoCompositionRequest {
public:
    AsynchronousVideoCompositionRequest(std::map<int, MediaPixelBuffer> sourceFrames, MediaTime compositionTime,
                                        VideoCompositionRenderContext renderContext,
                                        std::shared_ptr<const VideoCompositionInstruction> instruction);

    // None when the track had no frame at this time.
    const MediaPixelBuffer* sourceFrame(int trackID) const;
    std::vector<int> sourceTrackIDs() const;
    const MediaTime& compositionTime() const { return compositionTime_; }
    const VideoCompositionRenderContext& renderContext() const { return renderContext_; }
    const std::shared_ptr<const VideoCompositionInstruction>& videoCompositionInstruction() const { return instruction_; }

    void finish(MediaPixelBuffer composedFrame);
    void finish(MediaError error);
    void finishCancelledRequest();

    enum class Outcome { pending, composed, failed, cancelled };
    // Blocks until finished.
    Outcome wait();
    Outcome outcome() const;
    // The frame after `composed`, the error after `failed`.
    MediaPixelBuffer takeComposedFrame();
    // The source frames back after `composed` or `failed`, which the
    // compositor reports once it has read them; none after a cancel, when a
    // compositor may still be reading them.
    std::map<int, MediaPixelBuffer> takeSourceFrames();
    std::optional<MediaError> error() const;

private:
    void settle(Outcome outcome, std::optional<MediaPixelBuffer> frame, std::optional<MediaError> error);

    std::map<int, MediaPixelBuffer> sourceFrames_;
    MediaTime compositionTime_;
    VideoCompositionRenderContext renderContext_;
    std::shared_ptr<const VideoCompositionInstruction> instruction_;

    mutable std::mutex lock_;
    std::condition_variable finished_;
    Outcome outcome_ = Outcome::pending;
    std::optional<MediaPixelBuffer> frame_;
    std::optional<MediaError> error_;
};

// A compositor draws each frame of a composition. Calls come from the
// reader's or player's threads; a compositor may finish requests on its own.
class VideoCompositing {
public:
    virtual ~VideoCompositing() = default;
    // Formats it reads source frames in, preferred first.
    virtual std::vector<MediaPixelFormat> sourcePixelFormats() const = 0;
    // The format of the frames it hands back.
    virtual MediaPixelFormat renderContextPixelFormat() const = 0;
    virtual void renderContextChanged(const VideoCompositionRenderContext&) {}
    virtual void startVideoCompositionRequest(std::shared_ptr<AsynchronousVideoCompositionRequest> request) = 0;
    virtual void cancelAllPendingVideoCompositionRequests() {}
};

} // namespace tw
