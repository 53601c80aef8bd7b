#pragma once

#include "Platform/Media/AffineTransform.h"
#include "Platform/Media/VideoCompositing.h"

#include <map>

namespace tw {

// The compositor of a composition without a custom one: shows the frame
// timing track's picture upright (its layer transform, the track's preferred
// transform) and scaled to fill the render size. Works in BGRA; finishes each
// request before returning.
class DefaultVideoCompositor final : public VideoCompositing {
public:
    explicit DefaultVideoCompositor(std::map<int, AffineTransform> layerTransforms);

    std::vector<MediaPixelFormat> sourcePixelFormats() const override { return {MediaPixelFormat::bgra8}; }
    MediaPixelFormat renderContextPixelFormat() const override { return MediaPixelFormat::bgra8; }
    void startVideoCompositionRequest(std::shared_ptr<AsynchronousVideoCompositionRequest> request) override;

    // The picture through a transform made of quarter turns and mirrors, moved
    // so that it starts at the origin (nearest pixel: such transforms only
    // permute pixels).
    static MediaPixelBuffer applyLayerTransform(const MediaPixelBuffer& bgra, const AffineTransform& transform);

private:
    std::map<int, AffineTransform> layerTransforms_;
};

} // namespace tw
