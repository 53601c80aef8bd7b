/*
 * Folds the mask list over the picture: applyMasks looks at which source a mask holds, hands it to
 * the matching helper, and that helper's output becomes the input of the next mask. Each helper
 * copies the mask's settings into a fresh filter and returns what the filter gives. The brush
 * cache is passed down to the coverage lookup, so brush masks share it over the whole run.
 */
#include "Rendering/Masks/MaskStage.h"

#include "Rendering/Masks/BrushMaskImage.h"
#include "Rendering/Masks/LocalImageAdjustFilter.h"
#include "Rendering/Masks/LocalShapeAdjustFilter.h"

#include <algorithm>

namespace tw {

namespace {

std::optional<Image> applyShape(const Image& current, const Mask& mask, const MaskGeometry& geometry,
                                const TintRowsProvider& tintRows) {
    LocalShapeAdjustFilter filter;
    filter.inputImage = current;
    filter.geometry = geometry;
    filter.feather = std::min(mask.feather, 0.7f);
    filter.invert = mask.invert;
    filter.adjustments = mask.adjustments;
    filter.tintRows = tintRows;
    return filter.outputImage();
}

std::optional<Image> applyBrush(const Image& current, const Mask& mask, const BrushStrokes& strokes, float aspect,
                                const TintRowsProvider& tintRows, BrushRasterCache& cache) {
    auto coverage = brushMaskImage(mask, strokes, aspect, cache);
    // Without a coverage image there is nothing to blend through; the empty result makes
    // applyMasks keep the current picture.
    if (!coverage) return std::nullopt;
    LocalImageAdjustFilter filter;
    filter.inputImage = current;
    filter.maskImage = *coverage;
    filter.invert = mask.invert;
    filter.adjustments = mask.adjustments;
    filter.tintRows = tintRows;
    return filter.outputImage();
}

} // namespace

Image applyMasks(const Image& image, std::span<const Mask> masks, const TintRowsProvider& tintRows,
                 BrushRasterCache& brushCache) {
    const ImageSize size = image.size();
    // Width over height, so 1920 × 1080 gives about 1.778; a height of 0 is divided as 1.
    const auto aspect = static_cast<float>(static_cast<double>(size.width) / std::max(size.height, 1));
    Image current = image;
    for (const Mask& mask : masks) {
        if (!mask.isEnabled || mask.adjustments.isNeutral()) continue;
        std::optional<Image> next;
        if (const auto* geometry = std::get_if<MaskGeometry>(&mask.source))
            next = applyShape(current, mask, *geometry, tintRows);
        else if (const auto* strokes = std::get_if<BrushStrokes>(&mask.source))
            next = applyBrush(current, mask, *strokes, aspect, tintRows, brushCache);
        // Two tests, since the optional can be empty or can hold an image that tests false.
        if (next && *next) current = *next;
    }
    return current;
}

} // namespace tw
