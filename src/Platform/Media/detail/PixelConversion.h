#pragma once

#include "Platform/Media/MediaFramePool.h"
#include "Platform/Media/MediaPixelBuffer.h"
#include "Platform/Media/detail/FFmpeg.h"

#include <optional>

namespace tw::media_detail {

AVPixelFormat avPixelFormat(MediaPixelFormat format);
std::optional<MediaPixelFormat> mediaPixelFormat(AVPixelFormat format);

// Planes of one picture as swscale sees them.
struct PlaneView {
    const std::uint8_t* data[4] = {};
    int stride[4] = {};
    AVPixelFormat format = AV_PIX_FMT_NONE;
    int width = 0;
    int height = 0;
    ColorTagSet tags;
};

struct MutablePlaneView {
    std::uint8_t* data[4] = {};
    int stride[4] = {};
    AVPixelFormat format = AV_PIX_FMT_NONE;
    int width = 0;
    int height = 0;
    ColorTagSet tags;
};

PlaneView viewOf(const MediaPixelBuffer& buffer);
PlaneView viewOf(const AVFrame& frame);
MutablePlaneView mutableViewOf(MediaPixelBuffer& buffer);
MutablePlaneView mutableViewOf(AVFrame& frame);

// Scales and converts, honouring each side's Y'CbCr matrix and range. `cache`
// keeps the swscale context between calls of one stream.
bool scale(const PlaneView& src, const MutablePlaneView& dst, SwsPtr& cache);

// Into a new buffer of `format` (half floats go through 16-bit RGBA), taken
// from `pool` when one is given (the scaler writes every byte of it).
std::optional<MediaPixelBuffer> convert(const PlaneView& src, MediaPixelFormat format, int width, int height,
                                        SwsPtr& cache, MediaFramePool* pool = nullptr);

// Conversion lanes for frames of this size and format. The decoder runs on
// every core, but a frame's conversion (scaling, a change of matrix or depth)
// runs on one, and at 1080p it takes longer than the decoding: a few frames
// converted side by side keep up with the decoder. Each lane holds up to
// `heldPerLane` converted frames, so large frames get fewer lanes: at most
// 128 MB ahead, and at most three lanes (one per four cores).
std::size_t conversionLanes(MediaPixelFormat format, int width, int height, int heldPerLane);

} // namespace tw::media_detail
