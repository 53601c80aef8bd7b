#pragma once

#include "Platform/Image/Image.h"
#include "Platform/Image/PixelBuffer.h"
#include "Platform/Image/YCbCrRowSink.h"
#include "Platform/Image/YCbCrFrame.h"
#include "Platform/Media/ColorTagSet.h"
#include "Platform/Media/MediaError.h"
#include "Platform/Media/MediaFramePool.h"
#include "Platform/Media/MediaPixelBuffer.h"

#include <expected>
#include <optional>

namespace tw {

// How the compositors move frames between the media layer's coded buffers and
// the render chain's working space (extended linear Rec.709 float RGBA).

// A decoded frame (8- or 10-bit Y'CbCr, or BGRA) into the working space:
// BT.2020 colours keep their negative Rec.709 components, HDR highlights
// stay above 1.
std::expected<PixelBuffer, MediaError> decodeToWorkingSpace(const MediaPixelBuffer& frame);
// The same into a caller's buffer, reused when it already has the frame's size
// (an export's frames then cost no allocation and no page faults).
std::expected<void, MediaError> decodeToWorkingSpace(const MediaPixelBuffer& frame, PixelBuffer& into);

// Working-space pixels into `format` under `tags`: a half-float buffer holds
// the working-space values themselves (the wide path keeps its range for the
// writer's encoder); every other format holds codes of the tags' encoding.
// With a pool, a Y'CbCr frame is one of its spent ones when it has one of
// that shape (an export's frames then cost no mapping and no page faults).
std::expected<MediaPixelBuffer, MediaError> encodeFromWorkingSpace(const PixelBuffer& pixels, MediaPixelFormat format,
                                                                   const ColorTagSet& tags,
                                                                   MediaFramePool* pool = nullptr);

// A decoded Y'CbCr frame as an image whose rows are decoded on demand, a band
// at a time, into the working space (the same floats decodeToWorkingSpace
// gives). It reads the frame's planes in place, so the frame must outlive every
// render of the image. None for packed RGB frames and invalid planes.
std::optional<Image> workingSpaceRows(const MediaPixelBuffer& frame);

// A new frame of `format` and `size` under `tags`, with the sink that codes
// working-space rows straight into its planes (the codes encodeFromWorkingSpace
// gives). None where encodeFromWorkingSpace would not code Y'CbCr planes
// directly (half floats, BGRA, odd sizes). The sink writes into the planes'
// storage, which moving the frame keeps. With a pool, the frame is one of its
// spent ones when it has one of that shape.
struct CodedFrameTarget {
    MediaPixelBuffer frame;
    YCbCrRowSink sink;
};
std::optional<CodedFrameTarget> codedFrameTarget(ImageSize size, MediaPixelFormat format, const ColorTagSet& tags,
                                                 MediaFramePool* pool = nullptr);

} // namespace tw
