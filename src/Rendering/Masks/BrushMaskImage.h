#pragma once

#include "Platform/Image/Image.h"
#include "Rendering/Masks/BrushRasterCache.h"
#include "Rendering/Masks/GreyImage.h"
#include "Rendering/Masks/Mask.h"

#include <optional>
#include <string>

namespace tw {

// Brush masks are drawn at a fixed height whatever the picture size.
inline constexpr int kBrushRasterHeight = 512;
// The width follows the picture's aspect but is capped, so a panorama or a
// corrupt aspect cannot ask for an unbounded bitmap; coverage is sampled in
// normalised coordinates, so a capped raster only loses horizontal detail.
inline constexpr int kBrushRasterMaxWidth = 8 * kBrushRasterHeight;

struct BrushRasterSize {
    int width = 0;
    int height = 0;
};

// max(round(aspect · 512), 8) columns, at most kBrushRasterMaxWidth; 512 rows.
BrushRasterSize brushRasterSize(float aspect);

// The cache key: id | hash of the strokes' content | stroke count | WxH | feather.
// The content hash stands where a change stamp would: the stamp is never stored,
// so every mask read from a document has the same one.
std::string brushRasterKey(const Mask& mask, const BrushStrokes& strokes, BrushRasterSize size, float feather);

// The unblurred coverage: each stroke in 24 rings (one when the soft band is
// under a pixel) from widest and darkest to narrowest and brightest, painting
// strokes lightening and eraser strokes darkening.
GreyImage rasteriseBrushStrokes(const BrushStrokes& strokes, float aspect, float feather, BrushRasterSize size);

// The rasterised, blurred and cached coverage of a brush mask; none without
// strokes or for an aspect that is not a positive finite number.
std::optional<Image> brushMaskImage(const Mask& mask, const BrushStrokes& strokes, float aspect,
                                    BrushRasterCache& cache = BrushRasterCache::shared());

} // namespace tw
