/*
 * Delivers composed frames by pulling decoded ones from a private MediaReader and passing each
 * through the composer, then converting the pixel format if needed. start() builds that inner
 * reader with the outer time range and must succeed before copyNextFrame() is used. The inner
 * reader has its own status, so its end or error is passed on to the outer one here.
 */
#include "Platform/Media/MediaReaderVideoCompositionOutput.h"

#include "Platform/Media/MediaPixelConversion.h"

namespace tw {

// The base is initialised before the members, so the track is read before composer is moved from.
MediaReaderVideoCompositionOutput::MediaReaderVideoCompositionOutput(
    std::shared_ptr<Shared> shared, std::shared_ptr<VideoCompositionFrameComposer> composer,
    std::optional<MediaPixelFormat> pixelFormat)
    : MediaReaderOutput(std::move(shared), composer->sourceTrackID()), composer_(std::move(composer)),
      pixelFormat_(pixelFormat) {}

MediaReaderVideoCompositionOutput::~MediaReaderVideoCompositionOutput() = default;

MediaPixelFormat MediaReaderVideoCompositionOutput::pixelFormat() const {
    return pixelFormat_.value_or(composer_->renderContext().pixelFormat);
}

// The path goes unused: the inner reader opens the composer's own asset.
std::optional<MediaError> MediaReaderVideoCompositionOutput::start(const std::filesystem::path&,
                                                                   const MediaTimeRange& range) {
    auto reader = MediaReader::make(composer_->asset());
    if (!reader) return reader.error();
    (*reader)->setTimeRange(range);
    auto output = (*reader)->addVideoOutput(trackID_, {composer_->sourcePixelFormat(), 0, 0});
    if (!output) return output.error();
    if (!(*reader)->startReading()) return (*reader)->error().value_or(MediaError{MediaErrorCode::invalidState, {}, {}});
    sourceReader_ = std::move(*reader);
    source_ = std::move(*output);
    return std::nullopt;
}

std::optional<DecodedVideoFrame> MediaReaderVideoCompositionOutput::copyNextFrame() {
    if (!isReading()) return std::nullopt;
    auto frame = source_->copyNextFrame();
    if (!frame) {
        // An empty result means either end or failure; only the inner reader's error tells them
        // apart.
        if (auto error = sourceReader_->error()) return fail(*error), std::nullopt;
        return drained(), std::nullopt;
    }
    auto composed = composer_->compose(std::move(frame->pixels), frame->presentationTime);
    if (!composed) return fail(composed.error()), std::nullopt;
    if (composed->format != pixelFormat()) {
        // Kept aside so that the converted buffer carries the composed frame's colour tags.
        const ColorTagSet tags = composed->colorTags;
        auto converted = convertPixelBuffer(*composed, pixelFormat());
        if (!converted) return fail(converted.error()), std::nullopt;
        converted->colorTags = tags;
        composed = std::move(converted);
    }
    return DecodedVideoFrame{std::move(*composed), frame->presentationTime, frame->duration};
}

} // namespace tw
