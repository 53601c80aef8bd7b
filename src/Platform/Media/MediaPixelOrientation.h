#pragma once

#include "Platform/Media/AffineTransform.h"
#include "Platform/Media/MediaFramePool.h"
#include "Platform/Media/MediaPixelBuffer.h"

namespace tw {

// Whether a track matrix only turns the picture by quarter turns and/or mirrors
// it, which moves whole pixels. Phones write such matrices; any other (a tilt,
// a scale) would need resampling.
bool movesWholePixels(const AffineTransform& transform);
// Whether such a matrix stands the picture on its side (an odd number of
// quarter turns), so the upright picture's width is the coded height.
bool exchangesWidthAndHeight(const AffineTransform& transform);
// Whether orientedPixelBuffer moves any pixel under this matrix, so a caller
// holding a picture it may not move can skip the copy.
bool reorientsPixels(const AffineTransform& transform);

// The picture as a track matrix shows it, upright: turned and/or mirrored by
// the matrix's linear part and placed at the origin (the translation only
// brings the turned picture into view). Pixels are moved, never resampled, in
// every format, plane by plane. A 4:2:2 picture given a quarter turn comes back
// 4:2:0 10-bit, since its halved chroma axis would turn with it. The identity,
// or a matrix that does not move whole pixels, gives the picture as it is. The
// turned frame's planes come from `pool` when one is given.
MediaPixelBuffer orientedPixelBuffer(const MediaPixelBuffer& pixels, const AffineTransform& transform,
                                     MediaFramePool* pool = nullptr);

} // namespace tw
