#pragma once

#include "Platform/Foundation/MediaTime.h"
#include "Platform/Image/Image.h"
#include "Platform/Image/RenderContext.h"
#include "Platform/Media/AffineTransform.h"
#include "Platform/Media/Asset.h"
#include "Platform/Media/MediaError.h"
#include "Platform/Media/VideoComposition.h"
#include "Rendering/SerialQueue.h"
#include "Video/Compositor.h"

#include <expected>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace tw {

// A video composition of one asset whose every frame comes from a closure
// that returns a lazy image: the compositor stands the source frame up by its
// track's preferred transform and brings it into the working space, the
// closure grades it, and the render context renders the result into the
// compositor's output buffer. The render size is the shown size, so a
// portrait phone clip is graded, cropped and rendered upright. Standard flavour: 8-bit
// sources, BGRA out. Wide colour: 10-bit sources, half-float working-space
// values out, so HDR and wide-gamut sources keep their range.
//
// When the closure's image is smaller than the render size (a preview graded
// within its pixel budget), it is scaled to fit the buffer, aspect kept and
// centred; what it does not cover is transparent black. Scaling, not a
// corner placement, keeps the picture whole whatever size the consumer asks.
class WideColorVideoComposition {
public:
    struct FrameRequest {
        // The first video track's frame, upright, in the working space; none when the track had no frame.
        std::optional<Image> sourceImage;
        MediaTime compositionTime;
        int renderWidth = 0;
        int renderHeight = 0;
    };
    using Handler = std::function<std::expected<Image, MediaError>(const FrameRequest&)>;
    // Each video track's preferred transform, by track id.
    using TrackTransforms = std::map<int, AffineTransform>;
    // How a Y'CbCr source frame reaches the handler: decoded whole into a
    // buffer the image keeps, or as an image whose rows are decoded as a
    // render reads them (a preview brought to its budget by a resampling then
    // never holds the frame whole in float). Such an image reads the request's
    // planes: a handler that keeps an image beyond the request (an export's
    // missing-frame fallback) must take frames whole.
    enum class SourceFrames { whole, byRows };

    // `queue` (optional, outliving the composition) runs the frames; without
    // one they render on the thread that asks for them.
    WideColorVideoComposition(const Asset& asset, std::shared_ptr<RenderContext> context, SerialQueue* queue,
                              bool wideColor, Handler handler, SourceFrames sources = SourceFrames::whole);

    const Asset& asset() const { return asset_; }
    bool isWideColor() const { return wideColor_; }
    const std::shared_ptr<Compositor>& compositor() const { return compositor_; }

    int renderWidth() const { return videoComposition_.renderWidth; }
    int renderHeight() const { return videoComposition_.renderHeight; }
    void setRenderSize(int width, int height);
    MediaTime frameDuration() const { return videoComposition_.frameDuration; }
    void setFrameDuration(MediaTime duration) { videoComposition_.frameDuration = duration; }
    float renderScale() const { return videoComposition_.renderScale; }
    void setRenderScale(float scale) { videoComposition_.renderScale = scale; }
    int sourceTrackIDForFrameTiming() const { return videoComposition_.sourceTrackIDForFrameTiming; }
    void setSourceTrackIDForFrameTiming(int id) { videoComposition_.sourceTrackIDForFrameTiming = id; }
    const std::optional<std::string>& colorPrimaries() const { return videoComposition_.colorPrimaries; }
    const std::optional<std::string>& colorTransferFunction() const { return videoComposition_.colorTransferFunction; }
    const std::optional<std::string>& colorYCbCrMatrix() const { return videoComposition_.colorYCbCrMatrix; }
    void setColorPrimaries(std::optional<std::string> v) { videoComposition_.colorPrimaries = std::move(v); }
    void setColorTransferFunction(std::optional<std::string> v) { videoComposition_.colorTransferFunction = std::move(v); }
    void setColorYCbCrMatrix(std::optional<std::string> v) { videoComposition_.colorYCbCrMatrix = std::move(v); }

    // The composition as readers and player items take it.
    VideoComposition immutableCopy() const { return videoComposition_; }

    // The frame pipeline of one request; public so the compositor's
    // behaviour can be driven without a reader.
    static void render(const std::shared_ptr<Compositor::VideoCompositionRequest>& request, RenderContext& context,
                       const TrackTransforms& transforms, const Handler& handler,
                       SourceFrames sources = SourceFrames::whole);

private:
    Asset asset_;
    bool wideColor_;
    std::shared_ptr<Compositor> compositor_;
    VideoComposition videoComposition_;
};

} // namespace tw
