#pragma once

#include "Platform/Media/MediaReader.h"
#include "Platform/Media/VideoCompositionFrameComposer.h"

#include <memory>
#include <optional>

namespace tw {

// A reader output that delivers a composition's frames instead of the
// track's: each decoded frame of the timing track, within the reader's time
// range, goes through the composition's compositor and comes out at the
// render size in the requested pixel format (the compositor's own format
// when the settings leave the default). Frame times are the source frames'.
class MediaReaderVideoCompositionOutput final : public MediaReaderOutput {
public:
    MediaReaderVideoCompositionOutput(std::shared_ptr<Shared> shared, std::shared_ptr<VideoCompositionFrameComposer> composer,
                                      std::optional<MediaPixelFormat> pixelFormat);
    ~MediaReaderVideoCompositionOutput() override;

    std::optional<DecodedVideoFrame> copyNextFrame();
    const VideoComposition& videoComposition() const { return composer_->composition(); }
    MediaPixelFormat pixelFormat() const;

private:
    std::optional<MediaError> start(const std::filesystem::path& file, const MediaTimeRange& range) override;
    std::shared_ptr<VideoCompositionFrameComposer> composer_;
    std::optional<MediaPixelFormat> pixelFormat_;
    // The track's decoded frames come from a reader of their own.
    std::unique_ptr<MediaReader> sourceReader_;
    std::shared_ptr<MediaReaderVideoOutput> source_;
};

} // namespace tw
