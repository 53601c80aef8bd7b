/*
 * Decodes one video track and hands out its frames singly, each with its time in seconds. `open`
 * configures the output, applies the range and starts the read before it moves reader and output
 * into the source, so `next` and `failure` work on a read already under way. `next` ends alike for
 * a drained track and a broken read; a caller asks `failure` afterwards to tell them apart.
 */
#include "Stabilization/StabilizationFrameSource.h"

namespace tw {

std::expected<StabilizationFrameSource, MediaError> StabilizationFrameSource::open(
    const Asset& asset, const AssetTrack& track, MediaSize renderSize, const std::optional<MediaTimeRange>& range) {
    auto reader = MediaReader::make(asset);
    if (!reader) return std::unexpected(reader.error());
    StabilizationFrameSource source;
    VideoOutputSettings settings;
    settings.pixelFormat = MediaPixelFormat::nv12;
    settings.width = static_cast<int>(renderSize.width);
    settings.height = static_cast<int>(renderSize.height);
    settings.appliesPreferredTrackTransform = true;
    // A whole-factor shrink (1080p to 640 × 360) by block means rather than
    // the scaler: once the decoder runs on every core, the scaler's filter
    // was what held reading back.
    settings.shrinksByAveraging = true;
    auto output = (*reader)->addVideoOutput(track.trackID, settings);
    if (!output) return std::unexpected(output.error());
    if (range) (*reader)->setTimeRange(*range);
    if (!(*reader)->startReading())
        return std::unexpected((*reader)->error().value_or(MediaError{MediaErrorCode::invalidState, asset.url(), "cannot start reading"}));
    source.reader_ = std::move(*reader);
    source.output_ = std::move(*output);
    return source;
}

std::optional<StabilizationFrameSource::Frame> StabilizationFrameSource::next() {
    auto frame = output_->copyNextFrame();
    if (!frame) return std::nullopt;
    // Only the pixels are moved out, so the presentation time is still valid below; shared
    // ownership lets a frame outlive later calls.
    auto image = std::make_shared<const MediaPixelBuffer>(std::move(frame->pixels));
    return Frame{std::move(image), frame->presentationTime.seconds()};
}

std::optional<MediaError> StabilizationFrameSource::failure() const {
    if (reader_->status() != MediaReaderStatus::failed) return std::nullopt;
    // A failed reader that carries no error still yields one, so a broken read isn't mistaken for
    // the end of the track.
    return reader_->error().value_or(MediaError{MediaErrorCode::decodeFailed, {}, "reading failed"});
}

} // namespace tw
