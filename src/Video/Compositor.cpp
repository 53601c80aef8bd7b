#include "Video/Compositor.h"

#include <cstdint>

namespace tw {

MediaTimeRange Compositor::Instruction::timeRange() const {
    return MediaTimeRange::make(MediaTime::zero, MediaTime::make(INT64_MAX, 48'000));
}

bool Compositor::VideoCompositionRequest::isCancelled() const {
    std::lock_guard guard(stateLock_);
    return isCancelled_;
}

void Compositor::VideoCompositionRequest::setCompletionHandler(std::function<void()> handler) {
    std::lock_guard guard(stateLock_);
    completionHandler_ = std::move(handler);
}

void Compositor::VideoCompositionRequest::cancel() {
    std::lock_guard guard(stateLock_);
    internalRequest_->finishCancelledRequest();
    isCancelled_ = true;
    completionHandler_ = nullptr;
}

void Compositor::VideoCompositionRequest::finish(std::variant<MediaPixelBuffer, MediaError> result) {
    std::function<void()> completion;
    {
        std::lock_guard guard(stateLock_);
        if (isCancelled_) return;
        if (auto* frame = std::get_if<MediaPixelBuffer>(&result)) internalRequest_->finish(std::move(*frame));
        else internalRequest_->finish(std::get<MediaError>(std::move(result)));
        completion = std::move(completionHandler_);
        completionHandler_ = nullptr;
    }
    if (completion) completion();
}

// '420f' and '420v' are both NV12 here (the range travels in the tags).
std::vector<MediaPixelFormat> Compositor::sourcePixelFormats() const {
    return {MediaPixelFormat::nv12, MediaPixelFormat::bgra8};
}

// 'x420' and 'xf20' (10-bit 4:2:0, either range) are P010 here.
std::vector<MediaPixelFormat> WideColorCompositor::sourcePixelFormats() const {
    return {MediaPixelFormat::p010, MediaPixelFormat::nv12, MediaPixelFormat::bgra8};
}

void Compositor::startVideoCompositionRequest(std::shared_ptr<AsynchronousVideoCompositionRequest> request) {
    const auto* instruction = dynamic_cast<const Instruction*>(request->videoCompositionInstruction().get());
    if (!instruction) {
        request->finish(MediaError{MediaErrorCode::invalidArgument, {}, std::string(kUnsupportedInstruction)});
        return;
    }
    auto wrapper = std::make_shared<VideoCompositionRequest>(std::move(request));
    std::weak_ptr<Compositor> weakSelf = weak_from_this();
    VideoCompositionRequest* unowned = wrapper.get();
    wrapper->setCompletionHandler([weakSelf, unowned] {
        if (auto self = weakSelf.lock()) self->removePending(unowned);
    });
    {
        std::lock_guard guard(pendingRequestsLock_);
        pendingRequests_.insert(wrapper);
    }
    instruction->handle(std::move(wrapper));
}

void Compositor::removePending(VideoCompositionRequest* request) {
    std::lock_guard guard(pendingRequestsLock_);
    std::erase_if(pendingRequests_, [&](const auto& pending) { return pending.get() == request; });
}

void Compositor::cancelAllPendingVideoCompositionRequests() {
    std::lock_guard guard(pendingRequestsLock_);
    for (const auto& pending : pendingRequests_) pending->cancel();
    pendingRequests_.clear();
}

std::size_t Compositor::pendingRequestCount() const {
    std::lock_guard guard(pendingRequestsLock_);
    return pendingRequests_.size();
}

} // namespace tw
