/*
 * Turns stored photo pixels upright, crops them and renders the result, giving nothing when either
 * the input or the rendered output has no pixels.
 */
#include "Rendering/Crop/CroppedImage.h"

#include "Platform/Image/IO/Orientation.h"
#include "Rendering/Crop/CropStage.h"

namespace tw {

std::optional<PixelBuffer> renderCroppedImage(const PixelBuffer& storedPixels, int exifOrientation,
                                              const CropState& crop, RenderContext& context) {
    if (storedPixels.width < 1 || storedPixels.height < 1) return std::nullopt;
    const int orientation = exifOrientation >= 1 && exifOrientation <= 8 ? exifOrientation : 1;
    // Orientation comes before the crop, so the crop acts on the upright frame, whose sides are
    // swapped for orientations 5 to 8.
    const Image upright = Image::fromPixels(applyExifOrientation(storedPixels, orientation), true);
    const CroppedFrame cropped = applyCrop(crop, upright, {}, kCroppedImagePixelBudget, false);
    PixelBuffer rendered = context.render(cropped.image);
    if (rendered.width < 1 || rendered.height < 1) return std::nullopt;
    return rendered;
}

} // namespace tw
