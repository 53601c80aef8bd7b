#pragma once

#include "Platform/Image/PixelBuffer.h"
#include "Platform/Media/MediaError.h"
#include "Platform/Media/MediaPixelBuffer.h"

#include <expected>

namespace tw {

// Into another format and/or size (0 keeps the side). Y'CbCr is read and
// written with the buffer's own matrix and range tags; the tags carry over.
std::expected<MediaPixelBuffer, MediaError> convertPixelBuffer(const MediaPixelBuffer& source, MediaPixelFormat format,
                                                               int width = 0, int height = 0);

// Float RGBA with the values as coded (R'G'B' in 0...1, not linearised: the
// tags say which curve and primaries they are in). Alpha is 1 for Y'CbCr.
std::expected<PixelBuffer, MediaError> toPixelBuffer(const MediaPixelBuffer& source);

// From float RGBA coded values (clamped to 0...1) into `format`, tagged `tags`.
std::expected<MediaPixelBuffer, MediaError> fromPixelBuffer(const PixelBuffer& source, MediaPixelFormat format,
                                                            const ColorTagSet& tags);

} // namespace tw
