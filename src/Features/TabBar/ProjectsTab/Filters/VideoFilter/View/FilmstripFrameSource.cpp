#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/View/FilmstripFrameSource.h"

#include "Platform/Media/ImageGenerator.h"
#include "Platform/Media/VideoCompositionFrameComposer.h"
#include "Video/CompositionPixelTransfer.h"

#include <algorithm>

namespace tw {

void FilmstripFrameSource::frames(const std::vector<MediaTime>& times, const MediaTime& tolerance,
                                  const MediaSize& maxSize, const VideoComposition* composition,
                                  const EachFrame& each, std::stop_token stop) const {
    for (std::size_t i = 0; i < times.size() && !stop.stop_requested(); ++i)
        if (!each(i, frame(times[i], tolerance, maxSize, composition))) return;
}

namespace {

// The composition drawn no larger than `maxSize`: a tile is rendered at its own
// size, not the clip's, through the render scale a player previews with.
VideoComposition atMost(const VideoComposition& composition, const MediaSize& maxSize) {
    VideoComposition scaled = composition;
    double scale = 1;
    if (maxSize.width > 0 && composition.renderWidth > 0) scale = std::min(scale, maxSize.width / composition.renderWidth);
    if (maxSize.height > 0 && composition.renderHeight > 0)
        scale = std::min(scale, maxSize.height / composition.renderHeight);
    scaled.renderScale = static_cast<float>(scale);
    return scaled;
}

// The box the compositor's source frames are read into: the track scaled as
// the composition's render is, with twice the pixels each way, so the tile is
// still drawn down from more than its own pixels. The composition's geometry
// (crop, masks, stabilisation) is in fractions of the picture, so it holds at
// any source size; a full-size source would be a 4K frame converted, then
// taken into the working space as floats (132 MB), for a tile of 160 pixels.
MediaSize sourceBox(const Asset& asset, const VideoComposition& scaled) {
    const auto videos = asset.tracks(MediaType::video);
    if (videos.empty() || !(scaled.renderScale > 0)) return {};
    const double scale = std::min(1.0, 2.0 * scaled.renderScale);
    if (scale >= 1) return {};
    return {videos.front().naturalSize.width * scale, videos.front().naturalSize.height * scale};
}

class GeneratorFrameSource final : public FilmstripFrameSource {
public:
    explicit GeneratorFrameSource(std::shared_ptr<const Asset> asset) : asset_(std::move(asset)) {}

    Frame frame(const MediaTime& time, const MediaTime& tolerance, const MediaSize& maxSize,
                const VideoComposition* composition) const override {
        Frame result = std::unexpected(MediaError{});
        frames(
            {time}, tolerance, maxSize, composition,
            [&](std::size_t, Frame made) {
                result = std::move(made);
                return false;
            },
            {});
        return result;
    }

    void frames(const std::vector<MediaTime>& times, const MediaTime& tolerance, const MediaSize& maxSize,
                const VideoComposition* composition, const EachFrame& each, std::stop_token stop) const override {
        if (times.empty()) return;
        SequentialImageGenerator generator(*asset_);
        generator.stop = stop;
        // A strip is a handful of frames made in the background: memory matters more than speed.
        generator.decodesWithLittleMemory = true;
        // Any frame of a tile's slice will do, so the pictures no other one refers to need not be decoded.
        generator.skipsUnreferencedPictures = true;
        generator.requestedTimeToleranceBefore = tolerance;
        generator.requestedTimeToleranceAfter = tolerance;
        std::shared_ptr<VideoCompositionFrameComposer> composer;
        if (composition) {
            // The compositor takes the track as stored and draws at the render size, scaled to the tile.
            const VideoComposition scaled = atMost(*composition, maxSize);
            auto made = VideoCompositionFrameComposer::make(*asset_, scaled, true);
            if (!made) {
                (void)each(0, std::unexpected(made.error()));
                return;
            }
            composer = *made;
            generator.pixelFormat = composer->sourcePixelFormat();
            generator.maximumSize = sourceBox(*asset_, scaled);
        } else {
            generator.appliesPreferredTrackTransform = true;
            generator.maximumSize = maxSize;
        }
        for (std::size_t i = 0; i < times.size(); ++i)
            if (!each(i, tile(generator, composer.get(), times[i]))) return;
    }

private:
    static Frame tile(SequentialImageGenerator& generator, const VideoCompositionFrameComposer* composer,
                      const MediaTime& time) {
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

    std::shared_ptr<const Asset> asset_;
};

} // namespace

std::shared_ptr<const FilmstripFrameSource> FilmstripFrameSource::live(std::shared_ptr<const Asset> asset) {
    return std::make_shared<GeneratorFrameSource>(std::move(asset));
}

} // namespace tw
