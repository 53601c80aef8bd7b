/*
 * Ties an asset to the PlaybackShared state that its outputs read. Two locks split the data:
 * mutex_ guards status, error, outputs and end time, while the shared mutex guards the composer
 * and the output settings. No method here holds both at once.
 */
#include "Platform/Media/PlayerItem.h"

#include "Platform/Media/detail/PlaybackShared.h"

namespace tw {

PlayerItem::PlayerItem(Asset asset)
    : asset_(std::move(asset)), shared_(std::make_shared<media_detail::PlaybackShared>()) {}

PlayerItem::~PlayerItem() = default;

std::expected<std::shared_ptr<PlayerItem>, MediaError> PlayerItem::make(const std::filesystem::path& file) {
    auto asset = Asset::open(file);
    if (!asset) return std::unexpected(asset.error());
    return std::make_shared<PlayerItem>(std::move(*asset));
}

PlayerItemStatus PlayerItem::status() const {
    std::lock_guard lock(mutex_);
    return status_;
}

std::optional<MediaError> PlayerItem::error() const {
    std::lock_guard lock(mutex_);
    return error_;
}

// Status and error change under one lock, and leaving out the error clears the previous one.
void PlayerItem::setStatus(PlayerItemStatus status, std::optional<MediaError> error) {
    std::lock_guard lock(mutex_);
    status_ = status;
    error_ = std::move(error);
}

std::expected<void, MediaError> PlayerItem::setVideoComposition(VideoComposition composition) {
    // Built before the lock is taken, so a failure leaves the current composer in place and the
    // shared mutex is not held during the work.
    auto composer = VideoCompositionFrameComposer::make(asset_, std::move(composition), true);
    if (!composer) return std::unexpected(composer.error());
    std::lock_guard lock(shared_->mutex);
    shared_->composer = std::move(*composer);
    return {};
}

void PlayerItem::removeVideoComposition() {
    std::lock_guard lock(shared_->mutex);
    shared_->composer.reset();
}

std::optional<VideoComposition> PlayerItem::videoComposition() const {
    std::lock_guard lock(shared_->mutex);
    if (!shared_->composer) return std::nullopt;
    return shared_->composer->composition();
}

void PlayerItem::add(std::shared_ptr<PlayerItemVideoOutput> output) {
    if (!output) return;
    {
        std::lock_guard lock(shared_->mutex);
        if (!shared_->hasOutputSettings) {
            shared_->outputSettings = output->settings();
            shared_->hasOutputSettings = true;
        }
    }
    // The shared lock is released by now because attach takes the output's own mutex. Outputs lock
    // their mutex first and the shared one second, so holding the shared one here could deadlock.
    output->attach(shared_);
    std::lock_guard lock(mutex_);
    outputs_.push_back(std::move(output));
}

std::vector<std::shared_ptr<PlayerItemVideoOutput>> PlayerItem::outputs() const {
    std::lock_guard lock(mutex_);
    return outputs_;
}

void PlayerItem::setForwardPlaybackEndTime(const MediaTime& time) {
    std::lock_guard lock(mutex_);
    forwardEnd_ = time;
}

MediaTime PlayerItem::forwardPlaybackEndTime() const {
    std::lock_guard lock(mutex_);
    return forwardEnd_;
}

MediaTimeRange PlayerItem::playableRange() const {
    const MediaTime duration = asset_.duration().isNumeric() ? asset_.duration() : MediaTime::zero;
    // The getter locks mutex_, so this must not run with it held. For a 10 s asset, an end of 4 s
    // gives [0, 4), while 12 s, zero or an invalid end gives [0, 10).
    const MediaTime end = forwardPlaybackEndTime();
    const MediaTime stop = end.isNumeric() && end > MediaTime::zero ? MediaTime::minimum(end, duration) : duration;
    return MediaTimeRange::fromStartEnd(MediaTime::zero, stop);
}

} // namespace tw
