#include "Video/WideColorVideoComposition.h"

#include "Platform/Image/Filters.h"
#include "Platform/Media/MediaPixelOrientation.h"
#include "Video/CompositionPixelTransfer.h"
#include "Video/SourceFramePool.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tw {

namespace {

// The render size: the largest upright sides of the video tracks, the sides
// the compositor's turned source frames have; 0 x 0 without video.
std::pair<int, int> renderSizeOf(const Asset& asset) {
    double width = 0, height = 0;
    for (const AssetTrack& track : asset.tracks(MediaType::video)) {
        const MediaSize shown = track.uprightSize();
        width = std::max(width, shown.width);
        height = std::max(height, shown.height);
    }
    return {static_cast<int>(std::lround(width)), static_cast<int>(std::lround(height))};
}

// Rendered pictures waiting to be coded, kept apart from the source frames so
// that neither size pushes the other's buffers out. Never destroyed, as the
// source frames' pool is not.
const std::shared_ptr<SourceFramePool>& renderedPictures() {
    static const auto* pool = new std::shared_ptr<SourceFramePool>(std::make_shared<SourceFramePool>());
    return *pool;
}

// The graded image rendered into a buffer of the render context's size. A
// frame the size of the render goes into a buffer an earlier frame left: a
// fresh one per frame was mapped and page-faulted anew each time (a twentieth
// of a graded 4K playback's CPU time at the preview's size).
std::shared_ptr<const PixelBuffer> fillRenderBuffer(const Image& image, RenderContext& context, int width, int height) {
    if (image.width() == width && image.height() == height) {
        std::shared_ptr<PixelBuffer> pixels = renderedPictures()->acquire(width, height);
        context.render(image, *pixels);
        return pixels;
    }
    auto out = std::make_shared<PixelBuffer>(width, height);
    if (image.width() <= 0 || image.height() <= 0 || width <= 0 || height <= 0) return out;
    const double scale = std::min(static_cast<double>(width) / image.width(), static_cast<double>(height) / image.height());
    const ImageSize fitted{std::clamp(static_cast<int>(std::lround(image.width() * scale)), 1, width),
                           std::clamp(static_cast<int>(std::lround(image.height() * scale)), 1, height)};
    const PixelBuffer picture = context.render(filters::resample(image, fitted));
    const int left = (width - fitted.width) / 2, top = (height - fitted.height) / 2;
    for (int y = 0; y < fitted.height; ++y)
        std::memcpy(out->pixel(left, top + y), picture.pixel(0, y), sizeof(float) * 4 * static_cast<std::size_t>(fitted.width));
    return out;
}

} // namespace

WideColorVideoComposition::WideColorVideoComposition(const Asset& asset, std::shared_ptr<RenderContext> context,
                                                     SerialQueue* queue, bool wideColor, Handler handler,
                                                     SourceFrames sources)
    : asset_(asset), wideColor_(wideColor),
      compositor_(wideColor ? std::make_shared<WideColorCompositor>() : std::make_shared<Compositor>()),
      videoComposition_(VideoComposition::make(asset)) {
    const auto [width, height] = renderSizeOf(asset);
    videoComposition_.renderWidth = width;
    videoComposition_.renderHeight = height;
    videoComposition_.customVideoCompositor = compositor_;
    auto transforms = std::make_shared<TrackTransforms>();
    for (const AssetTrack& track : asset.tracks(MediaType::video)) (*transforms)[track.trackID] = track.preferredTransform;
    auto shared = std::make_shared<const Handler>(std::move(handler));
    auto instruction = std::make_shared<const Compositor::Instruction>(
        [context = std::move(context), queue, transforms = std::shared_ptr<const TrackTransforms>(std::move(transforms)),
         shared, sources](std::shared_ptr<Compositor::VideoCompositionRequest> request) {
            if (!queue) return render(request, *context, *transforms, *shared, sources);
            queue->async([context, transforms, shared, request, sources] {
                render(request, *context, *transforms, *shared, sources);
            });
        });
    videoComposition_.instructions = {std::move(instruction)};
}

void WideColorVideoComposition::setRenderSize(int width, int height) {
    videoComposition_.renderWidth = width;
    videoComposition_.renderHeight = height;
}

void WideColorVideoComposition::render(const std::shared_ptr<Compositor::VideoCompositionRequest>& request,
                                       RenderContext& context, const TrackTransforms& transforms,
                                       const Handler& handler, SourceFrames sources) {
    if (request->isCancelled()) return;
    const VideoCompositionRenderContext& target = request->renderContext();
    FrameRequest frame{std::nullopt, request->compositionTime(), target.width, target.height};
    ColorTagSet outputTags = target.colorTags;
    const auto ids = request->sourceTrackIDs();
    // A turned frame outlives the render: an image of its rows reads its
    // planes in place when the frame is drawn, below.
    MediaPixelBuffer turned;
    if (const MediaPixelBuffer* source = ids.empty() ? nullptr : request->sourceFrame(ids.front())) {
        // The track comes as stored; the render size, the crop and the masks are the shown picture's.
        if (const auto t = transforms.find(ids.front()); t != transforms.end() && reorientsPixels(t->second)) {
            turned = orientedPixelBuffer(*source, t->second);
            source = &turned;
        }
        if (sources == SourceFrames::byRows) frame.sourceImage = workingSpaceRows(*source);
        if (!frame.sourceImage) {
            // Into a buffer an earlier frame of this size left: the decoder writes every pixel.
            std::shared_ptr<PixelBuffer> pixels = SourceFramePool::shared()->acquire(source->width, source->height);
            if (auto decoded = decodeToWorkingSpace(*source, *pixels); !decoded) return request->finish(decoded.error());
            frame.sourceImage = Image::fromPixels(std::shared_ptr<const PixelBuffer>(std::move(pixels)), true);
        }
        // An untagged composition is written under its source's tags.
        if (outputTags == ColorTagSet{}) outputTags = source->colorTags;
    }
    auto image = handler(frame);
    if (!image) return request->finish(image.error());
    const std::shared_ptr<const PixelBuffer> filled = fillRenderBuffer(*image, context, target.width, target.height);
    auto encoded = encodeFromWorkingSpace(*filled, target.pixelFormat, outputTags);
    if (!encoded) return request->finish(encoded.error());
    request->finish(std::move(*encoded));
}

} // namespace tw
