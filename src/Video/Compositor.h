#pragma once

#include "Platform/Foundation/MediaTime.h"
#include "Platform/Media/MediaError.h"
#include "Platform/Media/VideoCompositing.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string_view>
#include <unordered_set>
#include <variant>

namespace tw {

// The compositor of graded compositions: wraps each request it is given and
// passes it to the instruction's handler, keeping it pending until finished,
// so that a cancel-all can stop frames still being rendered. The standard
// flavour reads 8-bit Y'CbCr or BGRA sources and hands back BGRA.
class Compositor : public VideoCompositing, public std::enable_shared_from_this<Compositor> {
public:
    class VideoCompositionRequest;
    using RequestHandler = std::function<void(std::shared_ptr<VideoCompositionRequest>)>;

    // The one instruction of a graded composition: the whole timeline, every track, no passthrough.
    class Instruction final : public VideoCompositionInstruction {
    public:
        explicit Instruction(RequestHandler handler) : handler_(std::move(handler)) {}
        MediaTimeRange timeRange() const override;
        void handle(std::shared_ptr<VideoCompositionRequest> request) const { handler_(std::move(request)); }

    private:
        RequestHandler handler_;
    };

    // A started request. Finishing it after it was cancelled does nothing,
    // so a frame that completes late never reaches the reader or player.
    class VideoCompositionRequest {
    public:
        explicit VideoCompositionRequest(std::shared_ptr<AsynchronousVideoCompositionRequest> internalRequest)
            : internalRequest_(std::move(internalRequest)) {}

        const MediaPixelBuffer* sourceFrame(int trackID) const { return internalRequest_->sourceFrame(trackID); }
        std::vector<int> sourceTrackIDs() const { return internalRequest_->sourceTrackIDs(); }
        const VideoCompositionRenderContext& renderContext() const { return internalRequest_->renderContext(); }
        const MediaTime& compositionTime() const { return internalRequest_->compositionTime(); }
        const AsynchronousVideoCompositionRequest& internalRequest() const { return *internalRequest_; }

        bool isCancelled() const;
        void finish(std::variant<MediaPixelBuffer, MediaError> result);

    private:
        friend class Compositor;
        void setCompletionHandler(std::function<void()> handler);
        void cancel();  // under the compositor's set lock

        std::shared_ptr<AsynchronousVideoCompositionRequest> internalRequest_;
        mutable std::mutex stateLock_;
        bool isCancelled_ = false;
        std::function<void()> completionHandler_;
    };

    // A request whose instruction is not an Instruction fails with this detail.
    static constexpr std::string_view kUnsupportedInstruction = "unsupportedInstruction";

    std::vector<MediaPixelFormat> sourcePixelFormats() const override;
    MediaPixelFormat renderContextPixelFormat() const override { return MediaPixelFormat::bgra8; }
    void renderContextChanged(const VideoCompositionRenderContext&) override {}
    void startVideoCompositionRequest(std::shared_ptr<AsynchronousVideoCompositionRequest> request) override;
    void cancelAllPendingVideoCompositionRequests() override;

    std::size_t pendingRequestCount() const;

private:
    void removePending(VideoCompositionRequest* request);

    mutable std::mutex pendingRequestsLock_;
    std::unordered_set<std::shared_ptr<VideoCompositionRequest>> pendingRequests_;
};

// Reads 10-bit and 8-bit Y'CbCr (and BGRA) and hands back half-float RGBA in
// the working space, so HDR highlights and BT.2020 colours keep their range.
class WideColorCompositor final : public Compositor {
public:
    std::vector<MediaPixelFormat> sourcePixelFormats() const override;
    MediaPixelFormat renderContextPixelFormat() const override { return MediaPixelFormat::rgbaHalf; }
};

} // namespace tw
