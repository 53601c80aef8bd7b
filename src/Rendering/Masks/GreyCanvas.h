#pragma once

#include "Platform/Image/ImageTypes.h"
#include "Rendering/Masks/GreyImage.h"

#include <span>

namespace tw {

// An 8-bit grey bitmap that paints antialiased polylines with round caps and
// round joins, composited with the lighten (brighter wins) or darken (darker
// wins) blend, the way a vector canvas strokes a path.
//
// A round-capped, round-joined polyline of width w is exactly the set of points
// within w/2 of the path, so each pixel's coverage comes from its centre's
// distance to the nearest segment: full up to w/2 - 0.5, none past w/2 + 0.5.
// Pixel (i, j) covers [i, i+1] x [j, j+1]; its centre is (i + 0.5, j + 0.5).
class GreyCanvas {
public:
    enum class Blend { lighten, darken };

    // One pass over the same path: its line width in pixels and grey level 0...1.
    struct Pass {
        float lineWidth = 1.0f;
        float grey = 1.0f;
    };

    GreyCanvas(int width, int height); // black

    int width() const { return image_.width; }
    int height() const { return image_.height; }

    // Strokes the path through `points` (pixel coordinates) once per pass, in
    // order, sharing one distance computation. One point paints a disc of the
    // pass's width; no points paint nothing.
    void strokePath(std::span<const Float2> points, std::span<const Pass> passes, Blend blend);

    const GreyImage& image() const { return image_; }
    GreyImage takeImage() && { return std::move(image_); }

private:
    GreyImage image_;
};

} // namespace tw
