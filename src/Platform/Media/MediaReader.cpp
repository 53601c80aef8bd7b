/*
 * Sets up the outputs of one asset, starts them together and keeps one status and error for the
 * whole read. The reader and its outputs share a lock-guarded block: outputs report failure or
 * their end through it and ask it whether to go on. Time range and outputs are accepted only while
 * the status is unknown, and startReading() then moves it to reading, completed or failed. The
 * samples themselves are pulled from the outputs, not from here.
 */
#include "Platform/Media/MediaReader.h"

#include "Platform/Media/MediaReaderVideoCompositionOutput.h"
#include "Platform/Media/detail/ReaderShared.h"

namespace tw {

// Joins the shared status with this output's own end, so a drained output stops while its siblings
// keep reading.
bool MediaReaderOutput::isReading() const {
    std::lock_guard guard(shared_->lock);
    return shared_->status == MediaReaderStatus::reading && !ended_;
}

// The first failure wins: once the status has left reading, a later error ends this output but
// replaces neither status nor error.
void MediaReaderOutput::fail(MediaError e) {
    std::lock_guard guard(shared_->lock);
    ended_ = true;
    if (shared_->status != MediaReaderStatus::reading) return;
    shared_->status = MediaReaderStatus::failed;
    shared_->error = std::move(e);
}

// Counts an output once however often its end is reached. With two outputs the first call makes
// the count 1 and the status stays reading; the second makes it 2 and the reader completes. An
// output that failed has already ended, so it is not counted.
void MediaReaderOutput::drained() {
    std::lock_guard guard(shared_->lock);
    if (ended_) return;
    ended_ = true;
    if (++shared_->drainedOutputs == shared_->outputCount && shared_->status == MediaReaderStatus::reading)
        shared_->status = MediaReaderStatus::completed;
}

MediaReader::MediaReader(Asset asset)
    : asset_(std::move(asset)),
      timeRange_(MediaTimeRange::make(MediaTime::zero, MediaTime::positiveInfinity)),
      shared_(std::make_shared<MediaReaderOutput::Shared>()) {}

MediaReader::~MediaReader() = default;

std::expected<std::unique_ptr<MediaReader>, MediaError> MediaReader::make(const Asset& asset) {
    // The constructor is private, which std::make_unique could not reach.
    return std::unique_ptr<MediaReader>(new MediaReader(asset));
}

void MediaReader::setTimeRange(const MediaTimeRange& range) {
    std::lock_guard guard(shared_->lock);
    // An invalid range, or one set after the status has left unknown, is ignored without an error
    // and the previous range stays.
    if (shared_->status == MediaReaderStatus::unknown && range.isValid()) timeRange_ = range;
}

// Shared gate of the add methods. On success the track is known to exist, so callers dereference
// asset_.track(trackID) without another check.
std::expected<void, MediaError> MediaReader::checkAdd(int trackID, MediaType type) const {
    std::lock_guard guard(shared_->lock);
    if (shared_->status != MediaReaderStatus::unknown)
        return std::unexpected(MediaError{MediaErrorCode::invalidState, asset_.url(), "outputs are added before reading starts"});
    const AssetTrack* track = asset_.track(trackID);
    // MediaType::other matches a track of any type; pass-through outputs rely on this.
    if (!track || (type != MediaType::other && track->mediaType != type))
        return std::unexpected(MediaError{MediaErrorCode::noSuchTrack, asset_.url(), "track " + std::to_string(trackID)});
    return {};
}

std::expected<std::shared_ptr<MediaReaderVideoOutput>, MediaError> MediaReader::addVideoOutput(
    int trackID, const VideoOutputSettings& settings) {
    if (auto ok = checkAdd(trackID, MediaType::video); !ok) return std::unexpected(ok.error());
    auto output =
        std::make_shared<MediaReaderVideoOutput>(shared_, trackID, settings, asset_.track(trackID)->preferredTransform);
    outputs_.push_back(output);
    return output;
}

std::expected<std::shared_ptr<MediaReaderAudioOutput>, MediaError> MediaReader::addAudioOutput(
    int trackID, const AudioOutputSettings& settings) {
    if (auto ok = checkAdd(trackID, MediaType::audio); !ok) return std::unexpected(ok.error());
    auto output = std::make_shared<MediaReaderAudioOutput>(shared_, trackID, settings);
    outputs_.push_back(output);
    return output;
}

std::expected<std::shared_ptr<MediaReaderPassThroughOutput>, MediaError> MediaReader::addPassThroughOutput(int trackID) {
    if (auto ok = checkAdd(trackID, MediaType::other); !ok) return std::unexpected(ok.error());
    auto output = std::make_shared<MediaReaderPassThroughOutput>(shared_, trackID,
                                                                 asset_.track(trackID)->formatDescriptions.front());
    outputs_.push_back(output);
    return output;
}

std::expected<std::shared_ptr<MediaReaderVideoCompositionOutput>, MediaError> MediaReader::addVideoCompositionOutput(
    const VideoComposition& composition, std::optional<MediaPixelFormat> pixelFormat) {
    // The composer comes first because only it knows which track times the frames, and checkAdd()
    // needs that track.
    auto composer = VideoCompositionFrameComposer::make(asset_, composition);
    if (!composer) return std::unexpected(composer.error());
    if (auto ok = checkAdd((*composer)->sourceTrackID(), MediaType::video); !ok) return std::unexpected(ok.error());
    auto output = std::make_shared<MediaReaderVideoCompositionOutput>(shared_, std::move(*composer), pixelFormat);
    outputs_.push_back(output);
    return output;
}

bool MediaReader::startReading() {
    {
        std::lock_guard guard(shared_->lock);
        if (shared_->status != MediaReaderStatus::unknown) return false;
    }
    // Outputs start without the lock held. The first failure ends the loop, and outputs already
    // started give nothing since the status never becomes reading.
    for (const auto& output : outputs_) {
        if (auto failure = output->start(asset_.url(), timeRange_)) {
            std::lock_guard guard(shared_->lock);
            shared_->status = MediaReaderStatus::failed;
            shared_->error = std::move(*failure);
            return false;
        }
    }
    std::lock_guard guard(shared_->lock);
    // The count is set under the same lock as the status, so drained() compares against the final
    // number. Without outputs nobody would ever call drained(), hence completed at once.
    shared_->outputCount = static_cast<int>(outputs_.size());
    shared_->status = outputs_.empty() ? MediaReaderStatus::completed : MediaReaderStatus::reading;
    return true;
}

void MediaReader::cancelReading() {
    std::lock_guard guard(shared_->lock);
    // Finished states are kept. Cancelling before the start makes startReading() return false.
    if (shared_->status == MediaReaderStatus::reading || shared_->status == MediaReaderStatus::unknown)
        shared_->status = MediaReaderStatus::cancelled;
}

MediaReaderStatus MediaReader::status() const {
    std::lock_guard guard(shared_->lock);
    return shared_->status;
}

std::optional<MediaError> MediaReader::error() const {
    std::lock_guard guard(shared_->lock);
    return shared_->error;
}

} // namespace tw
