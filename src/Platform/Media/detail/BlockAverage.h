#pragma once

#include "Platform/Media/MediaFramePool.h"
#include "Platform/Media/MediaPixelBuffer.h"
#include "Platform/Media/detail/PixelConversion.h"

#include <optional>

namespace tw::media_detail {

// `src` shrunk by a whole factor each way, each block of factor × factor
// samples averaged, luma and chroma alike; the matrix and range are kept, so
// the values are as the scaler would give them but for its softer filter. For
// 8-bit 4:2:0 pictures in and out (planar or nv12), at a size `src` is a whole
// multiple of (up to 16 times); none otherwise, and the scaler takes over.
// Taken from `pool` when one is given.
std::optional<MediaPixelBuffer> averageBlocks(const PlaneView& src, MediaPixelFormat format, int width, int height,
                                              MediaFramePool* pool = nullptr);

} // namespace tw::media_detail
