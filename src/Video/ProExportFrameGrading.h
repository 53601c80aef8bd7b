#pragma once

#include "Platform/Foundation/MediaTime.h"
#include "Platform/Media/ColorTagSet.h"
#include "Platform/Media/MediaPixelBuffer.h"
#include "Video/GradedFrameRenderer.h"

#include <functional>
#include <memory>
#include <optional>

namespace tw {

// One decoded frame in, the frame to encode out; none when it cannot be made.
using ProExportFrameTransform =
    std::function<std::optional<MediaPixelBuffer>(const MediaPixelBuffer& source, const MediaTime& time)>;

// Decodes each frame into the working space, grades it at full size and codes
// it under `outputTags` (the writer's final tags, so pixels always match the
// tags even after a BT.709 fallback), 10-bit or 8-bit 4:2:0.
ProExportFrameTransform makeGradedFrameTransform(std::shared_ptr<const GradedFrameRenderer> renderer,
                                                 ColorTagSet outputTags, int bitDepth);

} // namespace tw
