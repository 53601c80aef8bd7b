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
        std::expected<SharedImage, MediaError> result = std::unexpected(MediaError{});
        frames(std::span<const MediaTime>(&time, 1), tolerance, maxSize, composition,
               [&](std::size_t, std::expected<SharedImage, MediaError> image) {
                   result = std::move(image);
                   return false;
               });
        return result;
    }

    // A zoomed strip's tiles lie a fraction of a second apart, often inside
    // one group of pictures: read one after another, each tile decodes on
    // from the last instead of from the key frame again.
    void frames(std::span<const MediaTime> times, const MediaTime& tolerance, const MediaSize& maxSize,
                const VideoComposition* composition, const FrameHandler& deliver) const override {
        ImageGenerator generator(*asset_);
        generator.requestedTimeToleranceBefore = tolerance;
        generator.requestedTimeToleranceAfter = tolerance;
        std::shared_ptr<VideoCompositionFrameComposer> composer;
        if (composition) {
            // The compositor takes the track as stored and renders at its own size.
            auto made = VideoCompositionFrameComposer::make(*asset_, *composition);
            if (!made) {
                if (!times.empty()) (void)deliver(0, std::unexpected(made.error()));
                return;
            }
            composer = *made;
            generator.pixelFormat = composer->sourcePixelFormat();
        } else {
            generator.appliesPreferredTrackTransform = true;
            generator.maximumSize = maxSize;
        }
        generator.copyImages(times, [&](std::size_t index, std::expected<GeneratedImage, MediaError> decoded) {
            if (!decoded) return deliver(index, std::unexpected(decoded.error()));
            MediaPixelBuffer pixels = std::move(decoded->image);
            if (composer) {
                auto composed = composer->compose(std::move(pixels), times[index]);
                if (!composed) return deliver(index, std::unexpected(composed.error()));
                pixels = std::move(*composed);
            }
            auto working = decodeToWorkingSpace(pixels);
            if (!working) return deliver(index, std::unexpected(working.error()));
            return deliver(index, std::make_shared<const PixelBuffer>(std::move(*working)));
        });
    }

private:
    std::shared_ptr<const Asset> asset_;
};

} // namespace

void FilmstripFrameSource::frames(std::span<const MediaTime> times, const MediaTime& tolerance,
                                  const MediaSize& maxSize, const VideoComposition* composition,
                                  const FrameHandler& deliver) const {
    for (std::size_t index = 0; index < times.size(); ++index)
        if (!deliver(index, frame(times[index], tolerance, maxSize, composition))) return;
}

std::shared_ptr<const FilmstripFrameSource> FilmstripFrameSource::live(std::shared_ptr<const Asset> asset) {
    return std::make_shared<GeneratorFrameSource>(std::move(asset));
}

} // namespace tw
