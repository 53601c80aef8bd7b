#include "Platform/Media/DefaultVideoCompositor.h"

#include "Platform/Media/MediaPixelConversion.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tw {

DefaultVideoCompositor::DefaultVideoCompositor(std::map<int, AffineTransform> layerTransforms)
    : layerTransforms_(std::move(layerTransforms)) {}

MediaPixelBuffer DefaultVideoCompositor::applyLayerTransform(const MediaPixelBuffer& bgra, const AffineTransform& t) {
    if (t.isIdentity()) return bgra;
    const MediaSize shown = t.applyToSize({static_cast<double>(bgra.width), static_cast<double>(bgra.height)});
    const int width = static_cast<int>(std::lround(std::abs(shown.width)));
    const int height = static_cast<int>(std::lround(std::abs(shown.height)));
    // Where the transformed picture's corner lands, so the output starts at 0.
    const MediaPoint corners[] = {t.apply({0, 0}), t.apply({static_cast<double>(bgra.width), 0}),
                                  t.apply({0, static_cast<double>(bgra.height)}),
                                  t.apply({static_cast<double>(bgra.width), static_cast<double>(bgra.height)})};
    double minX = corners[0].x, minY = corners[0].y;
    for (const MediaPoint& p : corners) minX = std::min(minX, p.x), minY = std::min(minY, p.y);
    const double det = t.a * t.d - t.b * t.c;
    MediaPixelBuffer out = MediaPixelBuffer::make(MediaPixelFormat::bgra8, width, height);
    out.colorTags = bgra.colorTags;
    if (det == 0) return out;
    for (int y = 0; y < height; ++y) {
        std::uint8_t* dst = out.row(0, y);
        for (int x = 0; x < width; ++x) {
            // Inverse of the transform at the output pixel's centre.
            const double ox = x + 0.5 + minX - t.tx, oy = y + 0.5 + minY - t.ty;
            const int sx = static_cast<int>(std::floor((t.d * ox - t.c * oy) / det));
            const int sy = static_cast<int>(std::floor((-t.b * ox + t.a * oy) / det));
            if (sx < 0 || sy < 0 || sx >= bgra.width || sy >= bgra.height) continue;
            std::memcpy(dst + 4 * x, bgra.row(0, sy) + 4 * sx, 4);
        }
    }
    return out;
}

void DefaultVideoCompositor::startVideoCompositionRequest(std::shared_ptr<AsynchronousVideoCompositionRequest> request) {
    const auto ids = request->sourceTrackIDs();
    const MediaPixelBuffer* source = ids.empty() ? nullptr : request->sourceFrame(ids.front());
    const VideoCompositionRenderContext& context = request->renderContext();
    if (!source) return request->finish(context.newPixelBuffer());
    const auto transform = layerTransforms_.find(ids.front());
    const MediaPixelBuffer upright = applyLayerTransform(
        *source, transform == layerTransforms_.end() ? AffineTransform::identity() : transform->second);
    auto scaled = convertPixelBuffer(upright, context.pixelFormat, context.width, context.height);
    if (!scaled) return request->finish(scaled.error());
    // An untagged composition passes the source's tags on.
    if (context.colorTags != ColorTagSet{}) scaled->colorTags = context.colorTags;
    request->finish(std::move(*scaled));
}

} // namespace tw
