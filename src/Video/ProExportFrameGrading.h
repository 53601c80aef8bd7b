#pragma once

#include "Platform/Foundation/MediaTime.h"
#include "Platform/Media/ColorTagSet.h"
#include "Platform/Media/MediaFramePool.h"
#include "Platform/Media/MediaPixelBuffer.h"
#include "Platform/Media/VideoEncoderSettings.h"
#include "Video/GradedFrameRenderer.h"

#include <functional>
#include <memory>
#include <optional>

namespace tw {

// One decoded frame in, the frame to encode out; none when it cannot be made.
using ProExportFrameTransform =
    std::function<std::optional<MediaPixelBuffer>(const MediaPixelBuffer& source, const MediaTime& time)>;

// The Y'CbCr layout the writer's encoder takes for these settings, so the
// graded frame is coded once, straight into it (ProRes: 10-bit 4:2:2, which
// then needs no chroma resampling on its way to the encoder).
MediaPixelFormat gradedFrameFormat(const VideoEncoderSettings& settings);

// Decodes each frame into the working space, grades it at full size and codes
// it into `format` under `outputTags` (the writer's final tags, so pixels
// always match the tags even after a BT.709 fallback). A per-pixel grade runs
// all three per band of rows, in cache; others go through whole frames. Both
// give the same codes. Graded frames come from `gradedFrames` when given, so
// the caller hands each back there once the encoder has it.
ProExportFrameTransform makeGradedFrameTransform(std::shared_ptr<const GradedFrameRenderer> renderer,
                                                 ColorTagSet outputTags, MediaPixelFormat format,
                                                 std::shared_ptr<MediaFramePool> gradedFrames = nullptr);

} // namespace tw
