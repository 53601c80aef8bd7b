#pragma once

#include "UI/Core/BitmapImage.h"

#include <functional>

namespace tw {

// Redraws of a picture at another size. Each draws the picture the way it is
// shown (turned upright) unless it says otherwise; resampling is Lanczos in
// linear light on premultiplied colour. Null images come back as they are.

// Scaled down so the longer side in points is maxDimension, drawn over black at
// scale 1 (pixel size = point size, rounded). The image itself when it is not
// larger. The result has alpha only when the source has.
BitmapImage downscaled(const BitmapImage& image, double maxDimension);
// downscaled() of an opaque, upright picture of `width` x `height` pixels (at
// scale 1, its longer side over `maxDimension`) that `rowOf(y)` gives a row at a
// time, 4 floats a pixel, from any thread: the same pixels, without the picture
// ever whole in memory.
BitmapImage downscaledFromRows(int width, int height, const std::function<const float*(int y)>& rowOf,
                               double maxDimension, bool hasAlpha);

// Scaled (up or down) to just fit a width x height box in points, proportions
// kept, transparency kept, at `rendererScale` pixels per point.
BitmapImage aspectFitted(const BitmapImage& image, double width, double height, double rendererScale = 1.0);

// Stored pixels scaled down so the longer side is at most maxDimension pixels
// (each side rounded, at least 1), drawn over black into 8-bit sRGB, which
// clips colours outside sRGB. Scale and orientation are carried over, the
// pixels not turned. The image itself when it is not larger.
BitmapImage redrawnInSRGB(const BitmapImage& image, double maxDimension);

// The same pixels drawn over opaque black into 8-bit sRGB, keeping scale and
// orientation: what a JPEG file can hold.
BitmapImage opaqueImageOnFill(const BitmapImage& image);

// The pixels as shown: the orientation applied.
PixelBuffer uprightPixels(const BitmapImage& image);

} // namespace tw
