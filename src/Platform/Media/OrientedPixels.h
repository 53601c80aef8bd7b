#pragma once

#include "Platform/Media/AffineTransform.h"
#include "Platform/Media/MediaPixelBuffer.h"

namespace tw {

// The picture turned by whole quarter turns (clockwise on screen) and/or
// mirrored as a track's preferred transform says, so that it stands as the
// track is shown. Packed RGB and 4:2:0 pictures turn; 4:2:2 pictures only
// mirror, since a quarter turn would leave their chroma subsampled the wrong
// way. Any other transform, and an identity, give the picture back unchanged.
MediaPixelBuffer orientedPixels(MediaPixelBuffer pixels, const AffineTransform& transform);
// Whether orientedPixels changes a picture under `transform`, so a caller
// holding a picture it may not move can skip the copy.
bool reorients(const AffineTransform& transform);

} // namespace tw
