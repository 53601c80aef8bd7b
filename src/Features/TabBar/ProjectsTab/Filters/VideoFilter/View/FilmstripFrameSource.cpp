#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/View/FilmstripFrameSource.h"

#include "Platform/Media/ImageGenerator.h"
#include "Platform/Media/VideoCompositionFrameComposer.h"
#include "Video/CompositionPixelTransfer.h"

namespace tw {

namespace {

class GeneratorFrameSource final : public FilmstripFrameSource {
public:
    explicit GeneratorFrameSource(std::shared_ptr<const Asset> asset) : asset_(std::move(asset)) {}

    std::expected<SharedImage, MediaError> frame(const MediaTime& time, const MediaTime& tolerance,
                                                 const MediaSize& maxSize,
                                                 const VideoComposition* composition) const override {
        ImageGenerator generator(*asset_);
        generator.requestedTimeToleranceBefore = tolerance;
        generator.requestedTimeToleranceAfter = tolerance;
        std::shared_ptr<VideoCompositionFrameComposer> composer;
        if (composition) {
            // The compositor takes the track as stored and renders at its own size.
            auto made = VideoCompositionFrameComposer::make(*asset_, *composition);
            if (!made) return std::unexpected(made.error());
            composer = *made;
            generator.pixelFormat = composer->sourcePixelFormat();
        } else {
            generator.appliesPreferredTrackTransform = true;
            generator.maximumSize = maxSize;
        }
        auto decoded = generator.copyImage(time);
        if (!decoded) return std::unexpected(decoded.error());
        MediaPixelBuffer pixels = std::move(decoded->image);
        if (composer) {
            auto composed = composer->compose(std::move(pixels), time);
            if (!composed) return std::unexpected(composed.error());
            pixels = std::move(*composed);
        }
        auto working = decodeToWorkingSpace(pixels);
        if (!working) return std::unexpected(working.error());
        return std::make_shared<const PixelBuffer>(std::move(*working));
    }

private:
    std::shared_ptr<const Asset> asset_;
};

} // namespace

std::shared_ptr<const FilmstripFrameSource> FilmstripFrameSource::live(std::shared_ptr<const Asset> asset) {
    return std::make_shared<GeneratorFrameSource>(std::move(asset));
}

} // namespace tw
