/*
 * Computes the upright point size: 400 x 200 pixels at scale 2 give 200 x 100, or 100 x 200 when
 * the orientation swaps sides.
 */
#include "UI/Core/BitmapImage.h"

namespace tw {

PointSize BitmapImage::size() const {
    const double w = pixelWidth() / scale;
    const double h = pixelHeight() / scale;
    return swapsSides(orientation) ? PointSize{h, w} : PointSize{w, h};
}

} // namespace tw
