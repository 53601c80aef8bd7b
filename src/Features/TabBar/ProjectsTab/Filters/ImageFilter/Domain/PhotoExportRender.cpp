#include "Features/TabBar/ProjectsTab/Filters/ImageFilter/Domain/PhotoExportRender.h"

#include "Rendering/Crop/CropStage.h"
#include "UI/Core/ImageRedraw.h"
#include "UI/Core/RenderedImage.h"

#include <cmath>
#include <exception>

namespace tw {

std::optional<Image> photoRenderSource(const BitmapImage& photo) {
    if (photo.isNull() || photo.pixelWidth() <= 0 || photo.pixelHeight() <= 0) return std::nullopt;
    return clampedToTextureLimit(Image::fromPixels(uprightPixels(photo), true));
}

bool cropLeavesImageUnchanged(const CropState& crop) {
    if (crop.isIdentity()) return true;
    constexpr double tolerance = 1e-6;
    const Rect2D& r = crop.rect;
    return crop.turns() == 0 && !crop.flipH && !crop.flipV && crop.tilt == 0.0f &&
           std::abs(r.x) < tolerance && std::abs(r.y) < tolerance && std::abs(r.width - 1) < tolerance &&
           std::abs(r.height - 1) < tolerance;
}

std::optional<Image> gradedPhotoExport(const PhotoExportInput& in) {
    Image image = in.source;
    std::vector<Mask> masks = in.masks;
    if (!cropLeavesImageUnchanged(in.crop)) {
        // No pixel budget: the export keeps the crop's full size.
        CroppedFrame cropped = applyCrop(in.crop, in.source, in.masks, 0, true);
        if (!cropped.image.isNull()) image = std::move(cropped.image);
        masks = std::move(cropped.masks);
    }
    const LutLoader& loader = *in.loader;
    image = loader.applyExposureComp(image, in.edits, in.baseLog);
    image = loader.applyLUT(image, in.edits, in.baseLog);
    image = LutLoader::applyCoreImageLUT(image, in.look, in.intensity);
    image = loader.applyBasicAdjustments(image, in.edits);
    if (!masks.empty()) image = LutLoader::applyMasks(image, masks);
    image = loader.applyHalation(image, in.edits);
    return loader.applyFinishingPass(image, in.edits, in.hsl, in.curves, false, in.wheels, 0, true);
}

BitmapImage renderPhotoExport(const PhotoExportInput& in) {
    if (!in.loader || in.source.isNull()) return in.fallback;
    try {
        const std::optional<Image> graded = gradedPhotoExport(in);
        if (!graded) return in.fallback;
        PixelBuffer pixels = in.loader->sharedContext()->render(*graded);
        if (pixels.width <= 0 || pixels.height <= 0) return in.fallback;
        return BitmapImage::make(std::move(pixels), in.scale, ImageOrientation::up, false);
    } catch (const std::exception&) {
        return in.fallback;
    }
}

} // namespace tw
