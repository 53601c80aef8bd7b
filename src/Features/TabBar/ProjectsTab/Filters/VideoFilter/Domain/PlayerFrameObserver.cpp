#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/Domain/PlayerFrameObserver.h"

namespace tw {

PlayerFrameObserver::PlayerFrameObserver(std::shared_ptr<VideoPlayer> player,
                                         std::shared_ptr<PlayerItemVideoOutput> videoOutput, DisplayLinkFactory makeLink)
    : player_(std::move(player)), videoOutput_(std::move(videoOutput)), makeLink_(std::move(makeLink)) {
    startDisplayLink();
    if (displayLink_) displayLink_->setPaused(true);
}

PlayerFrameObserver::~PlayerFrameObserver() { stopDisplayLink(); }

void PlayerFrameObserver::startDisplayLink() {
    if (displayLink_ || !makeLink_) return;
    displayLink_ = makeLink_([this] { displayLinkDidTick(); }, 30);
}

void PlayerFrameObserver::stopDisplayLink() {
    if (displayLink_) displayLink_->invalidate();
    displayLink_.reset();
    lastPublishedTime_.reset();
}

void PlayerFrameObserver::setPaused(bool paused) {
    if (displayLink_) displayLink_->setPaused(paused);
}

void PlayerFrameObserver::resume() {
    startDisplayLink();
    setPaused(false);
}

void PlayerFrameObserver::displayLinkDidTick() {
    if (!player_ || !videoOutput_ || !player_->currentItem()) return;
    const MediaTime itemTime = videoOutput_->currentItemTime();
    if (!videoOutput_->hasNewPixelBuffer(itemTime)) return;
    if (lastPublishedTime_ && lastPublishedTime_->isNumeric() && itemTime.isNumeric()) {
        // Backwards means a seek or a loop: the first frame after it shows at once.
        if (MediaTime::compare(itemTime, *lastPublishedTime_) < 0) lastPublishedTime_.reset();
        else if (MediaTime::compare(itemTime - *lastPublishedTime_, minimumFrameInterval) < 0) return;
    }
    auto frame = videoOutput_->copyPixelBuffer(itemTime);
    if (!frame || !frame->pixels) return;
    lastPublishedTime_ = itemTime;
    publisher_->send(PublishedFrame{itemTime, frame->pixels});
}

} // namespace tw
