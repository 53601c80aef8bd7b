#include "Video/ProExportFrameGrading.h"

#include "Video/CompositionPixelTransfer.h"

#include <utility>

namespace tw {

ProExportFrameTransform makeGradedFrameTransform(std::shared_ptr<const GradedFrameRenderer> renderer,
                                                 ColorTagSet outputTags, int bitDepth) {
    if (!outputTags.fullRange) outputTags.fullRange = false;
    const MediaPixelFormat format = bitDepth > 8 ? MediaPixelFormat::yuv420p10 : MediaPixelFormat::yuv420p;
    return [renderer = std::move(renderer), tags = std::move(outputTags), format](
               const MediaPixelBuffer& source, const MediaTime& time) -> std::optional<MediaPixelBuffer> {
        if (renderer->input().loader.expired()) return std::nullopt;
        auto decoded = decodeToWorkingSpace(source);
        if (!decoded) return std::nullopt;
        auto encoded = encodeFromWorkingSpace(renderer->renderPixels(*decoded, time), format, tags);
        if (!encoded) return std::nullopt;
        return std::move(*encoded);
    };
}

} // namespace tw
