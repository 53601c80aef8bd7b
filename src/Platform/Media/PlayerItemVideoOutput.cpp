/*
 * Answers polls by looking up frames in the PlaybackShared state that attach installs; before
 * that, times are invalid and no frame is found. Where both locks are held, the output's mutex is
 * taken first and the shared one second, an order new code must keep.
 */
#include "Platform/Media/PlayerItemVideoOutput.h"

#include "Platform/Media/detail/PlaybackShared.h"

namespace tw {

using media_detail::PlaybackShared;

PlayerItemVideoOutput::PlayerItemVideoOutput(VideoOutputSettings settings) : settings_(settings) {}

void PlayerItemVideoOutput::attach(std::shared_ptr<PlaybackShared> shared) {
    std::lock_guard lock(mutex_);
    shared_ = std::move(shared);
    // Forgets the last copy so that the first frame found in the new state counts as new.
    lastCopied_.reset();
}

MediaTime PlayerItemVideoOutput::itemTime(Clock::Instant hostTime) const {
    std::lock_guard lock(mutex_);
    if (!shared_) return MediaTime::invalid;
    std::lock_guard sharedLock(shared_->mutex);
    if (!shared_->clock) return MediaTime::invalid;
    // Capped at the end of the range, however late the host time is.
    return MediaTime::minimum(shared_->timebase.itemTime(hostTime), shared_->range.end());
}

MediaTime PlayerItemVideoOutput::currentItemTime() const {
    std::shared_ptr<PlaybackShared> shared;
    {
        std::lock_guard lock(mutex_);
        shared = shared_;
    }
    if (!shared) return MediaTime::invalid;
    std::shared_ptr<Clock> clock;
    {
        std::lock_guard sharedLock(shared->mutex);
        clock = shared->clock;
    }
    // Both locks are released before this call, since itemTime takes the same mutexes again.
    return clock ? itemTime(clock->now()) : MediaTime::invalid;
}

bool PlayerItemVideoOutput::hasNewPixelBuffer(const MediaTime& itemTime) {
    std::lock_guard lock(mutex_);
    if (!shared_ || !itemTime.isNumeric()) return false;
    std::lock_guard sharedLock(shared_->mutex);
    const auto* frame = shared_->frameAtLocked(itemTime);
    if (!frame) return false;
    // Generation and pass count as well as time, so the same picture in a later pass is new.
    // Asking records nothing; only copyPixelBuffer does.
    return lastCopied_ != std::make_tuple(frame->generation, frame->pass, frame->time);
}

std::optional<PlayerVideoFrame> PlayerItemVideoOutput::copyPixelBuffer(const MediaTime& itemTime) {
    std::lock_guard lock(mutex_);
    if (!shared_ || !itemTime.isNumeric()) return std::nullopt;
    std::lock_guard sharedLock(shared_->mutex);
    const auto* frame = shared_->frameAtLocked(itemTime);
    if (!frame) return std::nullopt;
    lastCopied_ = std::make_tuple(frame->generation, frame->pass, frame->time);
    return PlayerVideoFrame{frame->pixels, frame->time};
}

bool PlayerItemVideoOutput::waitForPixelBuffer(const MediaTime& itemTime, std::chrono::milliseconds timeout) {
    std::shared_ptr<PlaybackShared> shared;
    {
        std::lock_guard lock(mutex_);
        shared = shared_;
    }
    if (!shared || !itemTime.isNumeric()) return false;
    // Waits on the shared mutex alone, leaving the output's own mutex free for polls meanwhile.
    // Without a clock the predicate stays false, so the wait lasts until one appears or the
    // timeout passes.
    std::unique_lock sharedLock(shared->mutex);
    return shared->changed.wait_for(sharedLock, timeout, [&] {
        if (!shared->clock) return false;
        shared->frameAtLocked(itemTime);
        return shared->frameSettledLocked(itemTime);
    });
}

} // namespace tw
